#include "fuzz/checked_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  veltrano::fuzz::CheckDecoded(veltrano::decoders::DecodePcx(veltrano::fuzz::AsBytes(data, size)));
  return 0;
}
