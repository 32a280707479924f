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
  HitCounter counter{0, request.listLimit, {}, {}};
  for (const Text& id : products) {
    const std::uint64_t hitsBefore = counter.hits;  // of the products before this one
    const std::size_t productsBefore = tally.products;
    // The product counts among those with a hit as soon as it has one.
    const auto count = [&tally, &counter, hitsBefore, productsBefore] {
      tally.hits = counter.hits;
      tally.products = productsBefore + (counter.hits > hitsBefore ? 1 : 0);
    };
    counter.counted = [&sink, &tally, count] {
      count();
      if (sink.tally) sink.tally(tally);
    };
    if (IsProductId(store.files, id)) {
      const Text folder = store.root + id + platform::kPathSeparator;
      for (std::size_t index = 0; index < request.kinds.size(); ++index) {
        const RecordKind kind = request.kinds[index];
        counter.list = [&sink, &finder, &request, &id, kind](const HitInRecord& hit) {
          sink.hit({id, kind, Text(hit.stamp), Text(hit.line), hit.lineCutBefore, hit.lineCutAfter,
                    hit.hitInLine, finder.size(), hit.offset, request.rule});
        };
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
