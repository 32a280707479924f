#pragma once

// Finding a text in every product's records: which products used a keyword, and where.
// Records are read as viewing reads them and searched character by character (see
// TextFinder). Finding only reads: it writes nothing and takes no lock, since an append
// renames a whole new file over the old one and an open record reads on as it was.

#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "store/record_kind.h"
#include "store/store.h"
#include "text/primitives.h"
#include "text/text.h"

namespace veltrano {

struct FindRequest {
  Text what;
  Case rule = Case::Ignored;
  std::vector<RecordKind> kinds;  // searched in this order within each product
  // Hits beyond these are counted, not listed: a list a seller can read, in bounded
  // memory however often the text occurs.
  std::size_t listLimit = 5000;
};

struct FoundHit {
  Text productId;
  RecordKind kind = RecordKind::Titles;
  Text stamp;  // of the entry the hit stands in; empty before the first stamp
  // The hit's line without its line end, or the part of a long line around the hit.
  Text line;
  bool lineCutBefore = false;
  bool lineCutAfter = false;
  std::size_t hitInLine = 0;  // where the hit begins in `line`
  std::size_t length = 0;     // of the hit, in bytes
  std::uint64_t offset = 0;   // where the hit begins in the record's bytes
  Case rule = Case::Ignored;  // the search's, by which the hit's text is found again
};

struct FindTally {
  std::uint64_t hits = 0;
  std::size_t products = 0;  // with a hit
  std::size_t productsSearched = 0;
  std::size_t productsTotal = 0;
};

struct FindSink {
  std::function<void(FoundHit)> hit;  // each listed hit, as it is found
  // After each piece of a record in which hits were counted, and after each product: it
  // counts every hit listed before it.
  std::function<void(const FindTally&)> tally;
};

// Searches the records of the request's kinds in every product that the product list
// shows and viewing accepts, in the list's order. A record is searched up to its first
// zero byte, however large it is; a file that is no regular file, or a link that leads
// out of its product folder, is passed over. Ends early when `stop` is requested.
FindTally FindInRecords(const Store& store, const FindRequest& request, const FindSink& sink,
                        std::stop_token stop = {});

}  // namespace veltrano
