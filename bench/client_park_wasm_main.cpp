// The park scope of a client with 2,000 devices and 2,500 placements (500 of them closed, on
// 40 sites, a quarter of them sites where the client only pays), timed natively and in
// WebAssembly under Node (sh bench/wasm_bench.sh client_park): the scoped sites, the device
// ids and the device → site and entry-date maps, through the core function and with the
// answer written as the page receives it, own sites only and all sites.
#include <cstdio>
#include <string>
#include <vector>

#include "loop_clock.hpp"
#include "vorlane/services/client_park.hpp"
#include "vorlane/store/runtime.hpp"

namespace {

using namespace vorlane;
using bench::Best;
using bench::timed;

std::string uuid(int kind, int n) {
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-%04d-%012d", kind, n);
  return id;
}

std::vector<Record> links() {
  std::vector<Record> out;
  for (int s = 0; s < 40; ++s) {
    Record link{{"Id", uuid(1, s)}, {"ClientId", "client-1"}, {"SiteId", uuid(2, s)}};
    if (s % 4 == 3) link["PayingClientNumber"] = "P" + std::to_string(s);
    out.push_back(std::move(link));
  }
  return out;
}

std::vector<Record> placements() {
  std::vector<Record> out;
  for (int d = 0; d < 2000; ++d)
    out.push_back(Value{{"Id", uuid(3, d)}, {"DeviceId", uuid(4, d)}, {"SiteId", uuid(2, d % 40)}, {"EntryDate", "2024-01-01T00:00:00"}});
  for (int d = 0; d < 500; ++d)
    out.push_back(Value{{"Id", uuid(5, d)}, {"DeviceId", uuid(4, d)}, {"SiteId", uuid(2, (d + 1) % 40)},
                        {"EntryDate", "2020-01-01T00:00:00"}, {"ExitDate", "2023-12-31T00:00:00"}});
  return out;
}

std::vector<const Record*> cached(const store::EntityStore& s) {
  std::vector<const Record*> out;
  for (const auto& entry : s.data().itemsCache) out.push_back(entry.record.get());
  return out;
}

}  // namespace

int main() {
  store::CoreRuntime core;
  core.clock.set(1700000000000.0);
  auto* linkStore = core.stores().getStoreByName("siteClient");
  auto* placementStore = core.stores().getStoreByName("siteDevice");
  if (!linkStore->loadRecords(links()).ok() || !placementStore->loadRecords(placements()).ok()) return 1;
  for (const bool own : {true, false}) {
    Best scope, withAnswer;
    std::size_t devices = 0, bytes = 0;
    for (int run = 0; run < 20; ++run) {
      scope.keep(timed([&] { devices = services::clientParkScope("client-1", cached(*linkStore), cached(*placementStore), own).deviceIds.size(); }));
      withAnswer.keep(timed([&] {
        bytes = toJsonText(services::toValue(services::clientParkScope("client-1", cached(*linkStore), cached(*placementStore), own))).size();
      }));
    }
    std::printf("park scope (%s) over %zu placements: %.2f ms wall / %.2f ms CPU best; %zu devices\n",
                own ? "own sites" : "all sites", placementStore->data().itemsCache.size(), scope.wall, scope.cpu, devices);
    std::printf("  with the answer as text: %.2f ms wall / %.2f ms CPU best; %zu bytes\n", withAnswer.wall, withAnswer.cpu, bytes);
  }
  return 0;
}
