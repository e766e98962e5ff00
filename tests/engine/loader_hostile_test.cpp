// Content written by a careless or hostile hand: every case ends in one LoadError line naming the
// file and the JSON path, never in an abort, a hang or a value turned into infinity.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Loader.h"
#include "support/EngineFixture.h"

namespace {

// The int base matters to the case with side 4294967296. That number is 2^32, whose low 32 bits
// are zero, so a plain narrowing would quietly give Left where an error is expected.
enum class Side : int { Left = 0, Right = 1 };

class HostileProbe : public Component {
 public:
  int count = 0;
  float length = 0;
  Side side = Side::Left;
  LayerMask mask;
  Ref<Transform> end;
  // Range applies to the field named just before it, so it has to stay right after length. The
  // value 1e7 fits a float with ease, and only this bound can refuse it.
  static void Reflect(Reflector<HostileProbe>& r) {
    r.Field("count", &HostileProbe::count)
        .Field("length", &HostileProbe::length)
        .Range(0, 100)
        .Field("side", &HostileProbe::side)
        .Field("mask", &HostileProbe::mask)
        .Field("end", &HostileProbe::end);
  }
};
HW_REGISTER_COMPONENT(HostileProbe)

class HostileLoaderTest : public EngineTest {
 protected:
  // The error of loading `text` as the template file "level.json" ("" when it loads).
  std::string ErrorOf(const std::string& text) {
    Write("level.json", text);
    return ErrorOfFile((dir_ / "level.json").string());
  }
  // Any path can be passed, but messages carry the fixed label "level.json", which is why the pipe
  // and device cases expect that name too. An empty result means the load succeeded. Only
  // LoadError is caught, so an exception of another type fails the test.
  std::string ErrorOfFile(const std::string& path) {
    try {
      ObjectLoader::LoadTemplateFile(path, "level.json");
    } catch (const LoadError& e) {
      return e.what();
    }
    return "";
  }
};

// Wraps an empty object in `depth` layers of object plus array: Nested(2) gives {"children":
// [{"children": [{}]}]}.
std::string Nested(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"children": [)";
  s += "{}";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

TEST_F(HostileLoaderTest, BadValuesAreOneLineNamingFileAndPath) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // The root counts as an object too. Root plus children 0 to 19998 make 20000, so child 19999 is
  // the first one over the limit and the one the error names.
  const std::string manyChildren = [] {
    std::string s = R"({"children": [)";
    for (int i = 0; i < 20001; ++i) s += i ? ",{}" : "{}";
    return s + "]}";
  }();
  // 1e400 overflows a double, so parsing itself fails, while 1e39 and -4e38 fit a double but not a
  // float and are refused at their path. 18446744073709551615 is 2^64-1, which would wrap to -1 in
  // an int, and 4294967297 would wrap to layer 1. The NUL follows 13 characters of valid JSON,
  // hence column 14; it is appended as a char because a C string literal would end there.
  const Case cases[] = {
      {R"({"position": [1e400, 0, 0]})", "level.json: bad JSON: number overflow"},
      {R"({"position": [0, 1e39, 0]})", "level.json: /position/1: number out of range"},
      {R"({"scale": [1, 1, -4e38]})", "level.json: /scale/2: number out of range"},
      {R"({"components": [{"type": "HostileProbe", "length": 1e7}]})",
       "level.json: /components/0/length: the number 10000000.0 is out of range (from 0 to 100)"},
      {R"({"components": [{"type": "HostileProbe", "count": 18446744073709551615}]})",
       "level.json: /components/0/count: integer out of range"},
      {R"({"components": [{"type": "HostileProbe", "side": 4294967296}]})",
       "level.json: /components/0/side: integer out of range"},
      {R"({"components": [{"type": "HostileProbe", "mask": 99999999999}]})",
       "level.json: /components/0/mask: integer out of range"},
      {R"({"layer": 4294967297})", "level.json: /layer: layer out of range"},
      {R"({"components": [{"type": "HostileProbe", "end": {"ref": ""}}]})",
       "level.json: /components/0/end: empty reference"},
      {std::string(R"({"name": "A"})") + '\0' + "{\"junk\": 1}", "level.json:1:14: bad JSON: a NUL byte"},
      {Nested(30000), "level.json: nested deeper than 128 levels"},
      {manyChildren, "level.json: /children/19999: more than 20000 objects"},
  };
  for (const auto& c : cases) {
    const std::string err = ErrorOf(c.text);
    // Just the start is compared, since an expected text may leave out the tail of the message.
    // Input is cut to 80 characters because some cases are huge.
    EXPECT_EQ(err.substr(0, std::string(c.expected).size()), c.expected) << "input: " << c.text.substr(0, 80);
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
  EXPECT_TRUE(World::LiveObjects().empty());  // nothing half-built is left
}

// Nested(60) has 61 objects and 60 arrays open at its deepest, 121 in all, so it stays under 128
// whether or not arrays count as levels.
TEST_F(HostileLoaderTest, DeepButSaneNestingStillLoads) {
  EXPECT_EQ(ErrorOf(Nested(60)), "");
}

TEST_F(HostileLoaderTest, LongValuesAreCutInMessages) {
  const std::string longName(5000, 'k');
  const std::string err = ErrorOf(R"({")" + longName + R"(": 1})");
  EXPECT_LT(err.size(), 300u) << err.substr(0, 300);
  EXPECT_NE(err.find("kkk..."), std::string::npos) << err.substr(0, 300);
  const std::string badType = ErrorOf(R"({"components": [{"type": ")" + longName + R"("}]})");
  EXPECT_LT(badType.size(), 300u);
}

TEST_F(HostileLoaderTest, TemplateErrorsNameTheFileAndPathThatUseThem) {
  Write("templates/broken.json", R"({"position": [0, "up", 0]})");
  const std::string err = ErrorOf(R"({"children": [{}, {"template": "broken"}]})");
  EXPECT_EQ(err,
            "level.json: /children/1/template: in template \"broken\": content/templates/broken.json: "
            "/position/1: expected a number, got the text \"up\"");
}

// Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends, so
// a loader that simply opened and read either would hang here.
TEST_F(HostileLoaderTest, OnlyRegularFilesOfBoundedSizeAreRead) {
  const std::string fifo = (dir_ / "pipe.json").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ErrorOfFile(fifo), "level.json: not a regular file");  // returns at once, no writer needed
  EXPECT_EQ(ErrorOfFile("/dev/zero"), "level.json: not a regular file");
  EXPECT_EQ(ErrorOfFile(dir_.string()), "level.json: not a regular file");

  const std::string huge = (dir_ / "huge.json").string();
  Write("huge.json", "{}");
  // Growing the file to one byte past the limit tests the boundary without writing that much data.
  ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(JsonFile::kMaxBytes) + 1), 0);  // sparse
  EXPECT_EQ(ErrorOfFile(huge).substr(0, 23), "level.json: too large (");
  EXPECT_EQ(ErrorOfFile((dir_ / "none.json").string()).substr(0, 29), "level.json: cannot open file ");
}

}  // namespace
