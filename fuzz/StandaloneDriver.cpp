// A stand-in for libFuzzer where it is not available (GCC builds): runs every seed file, then
// random mutations of the seeds (bit flips, byte runs, splices, digits and brackets, which a
// JSON reader cares about) for a fixed time. Not coverage-guided: libFuzzer is the real fuzzer.
//
//   fuzz_level_check [-max_total_time=S] [-seed=N] DIR_OR_FILE...
//
// Before each input it writes the input to ./fuzz-last-input so a crash can be replayed by
// passing that file.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Run(const Bytes& input) {
  std::ofstream("fuzz-last-input", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937_64& rng) {
  Bytes b = seeds[rng() % seeds.size()];
  static const char* const kTokens[] = {"1e400", "-1e39", "0", "-1", "18446744073709551615", "[", "]", "{",
                                        "}", "\"\"", "null", "\"ref\": \"\"", "\x00", "99999999", ":", ","};
  const int edits = 1 + static_cast<int>(rng() % 8);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
    switch (rng() % 6) {
      case 0:
        if (!b.empty()) b[at % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!b.empty()) b.erase(b.begin() + static_cast<long>(at % b.size()),
                                b.begin() + static_cast<long>(std::min(b.size(), at % b.size() + 1 + rng() % 16)));
        break;
      case 2: {
        const char* t = kTokens[rng() % std::size(kTokens)];
        const std::size_t n = std::max<std::size_t>(1, std::strlen(t));
        b.insert(b.begin() + static_cast<long>(at), t, t + n);
        break;
      }
      case 3: {  // a run of one byte, e.g. deep nesting
        const std::uint8_t c = "[{\"9 "[rng() % 5];
        b.insert(b.begin() + static_cast<long>(at), 1 + rng() % 300, c);
        break;
      }
      case 4: {  // splice in part of another seed
        const Bytes& o = seeds[rng() % seeds.size()];
        if (o.empty()) break;
        const std::size_t from = rng() % o.size();
        const std::size_t n = std::min<std::size_t>(o.size() - from, 1 + rng() % 256);
        b.insert(b.begin() + static_cast<long>(at), o.begin() + static_cast<long>(from),
                 o.begin() + static_cast<long>(from + n));
        break;
      }
      default:
        if (!b.empty()) b[at % b.size()] = static_cast<std::uint8_t>(rng());
        break;
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 0;
  std::uint64_t seed = 1;
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("-max_total_time=", 0) == 0) {
      seconds = std::stod(a.substr(16));
    } else if (a.rfind("-seed=", 0) == 0) {
      seed = std::stoull(a.substr(6));
    } else if (!a.empty() && a[0] == '-') {
      continue;  // libFuzzer switches this driver does not use
    } else if (std::filesystem::is_directory(a)) {
      for (const auto& e : std::filesystem::directory_iterator(a))
        if (e.is_regular_file()) seeds.push_back(ReadAll(e.path()));
    } else {
      seeds.push_back(ReadAll(a));
    }
  }
  if (seeds.empty()) seeds.push_back({});
  for (const Bytes& s : seeds) Run(s);
  std::mt19937_64 rng(seed);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    Run(Mutate(seeds, rng));
    ++runs;
  }
  std::printf("%s: %zu seeds and %ld mutated inputs, no crash\n", argv[0], seeds.size(), runs);
  std::filesystem::remove("fuzz-last-input");
  return 0;
}
