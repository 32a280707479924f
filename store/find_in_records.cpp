#include "store/find_in_records.h"

#include "store/product_folders.h"
#include "store/record_scan.h"
#include "text/text_finder.h"

namespace veltrano {

FindTally FindInRecords(const Store& store, const FindRequest& request, const FindSink& sink,
                        std::stop_token stop) {
  const TextFinder finder(request.what, request.rule);
  FindTally tally;
  const std::vector<Text> products =
      finder.findsNothing() ? std::vector<Text>() : ListSubfolders(store.files, store.root, [] {});
  tally.productsTotal = products.size();
  std::vector<Text> fileNames;
  for (const RecordKind kind : request.kinds) fileNames.push_back(RecordFileName(kind));

  RecordScanner scanner(finder);
  const Text* product = nullptr;
  RecordKind kind = RecordKind::Titles;
  std::uint64_t hitsBefore = 0;  // of the products before this one
  std::size_t productsBefore = 0;
  HitCounter counter;
  // The product being searched counts among those with a hit as soon as it has one.
  const auto count = [&] {
    tally.hits = counter.hits;
    tally.products = productsBefore + (counter.hits > hitsBefore ? 1 : 0);
  };
  counter = {0, request.listLimit,
             [&](const HitInRecord& hit) {
               sink.hit({*product, kind, Text(hit.stamp), Text(hit.line), hit.lineCutBefore,
                         hit.lineCutAfter, hit.hitInLine, finder.size(), hit.offset, request.rule});
             },
             [&] {
               count();
               if (sink.tally) sink.tally(tally);
             }};
  for (const Text& id : products) {
    product = &id;
    hitsBefore = counter.hits;
    productsBefore = tally.products;
    if (IsProductId(store.files, id)) {
      const Text folder = store.root + id + platform::kPathSeparator;
      for (std::size_t index = 0; index < request.kinds.size(); ++index) {
        kind = request.kinds[index];
        const platform::OpenedFile file = store.files.OpenFile(folder + fileNames[index]);
        if (file.stream) scanner.Scan(*file.stream, kind, counter, stop);
      }
    }
    count();
    if (stop.stop_requested()) break;
    ++tally.productsSearched;
    if (sink.tally) sink.tally(tally);
  }
  return tally;
}

}  // namespace veltrano
