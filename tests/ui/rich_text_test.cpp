/*
 * Pins down how tagged text turns into styled runs, links and clickable glyphs. The first two
 * tests feed strings straight to ParseRichText and compare its runs, its plain text and its link
 * records. The LinkHitTest cases put the same markup on a Text element of known size, so that
 * positions can be worked out by hand and checked through Layout and FindIntersectingLink. Those
 * positions hold only while the fallback text metrics are active, so a test that installs other
 * metrics has to reset them before it ends.
 */
#include "ui/UiFixture.h"

namespace {

struct RunSpec {
  const char* text;
  bool bold, underline;
  const char* color;  // "" = the label's own colour
  // Index into the parsed links in order of appearance; -1 outside a link.
  int link;
};

TEST(RichTextTest, TagsBecomeStyledRunsAndLinks) {
  struct Case {
    const char* source;
    bool rich;
    std::vector<RunSpec> runs;
    std::vector<std::string> linkIds;
  };
  // Closing an inner colour brings back the outer one. Unknown tags and malformed colours stay as
  // literal text, yet a stray closing tag of a known kind disappears, as </color> and </u> do
  // here.
  const Case cases[] = {
      {"plain text", true, {{"plain text", false, false, "", -1}}, {}},
      {"a<b>b<u>c</u></b>d", true,
       {{"a", false, false, "", -1}, {"b", true, false, "", -1}, {"c", true, true, "", -1}, {"d", false, false, "", -1}},
       {}},
      {"<color=#FF0000>red<color=\"#00FF00\">green</color>red</color>", true,
       {{"red", false, false, "FF0000", -1}, {"green", false, false, "00FF00", -1}, {"red", false, false, "FF0000", -1}},
       {}},
      {"go <link=\"pp\"><b>here</b></link> or <link=tos>there</link>", true,
       {{"go ", false, false, "", -1}, {"here", true, false, "", 0}, {" or ", false, false, "", -1},
        {"there", false, false, "", 1}},
       {"pp", "tos"}},
      {"1 < 2 and <x>tag</x> <color=#GG0000>bad</color>", true,
       {{"1 < 2 and <x>tag</x> <color=#GG0000>bad", false, false, "", -1}}, {}},
      {"<B>loud</B></u>", true, {{"loud", true, false, "", -1}}, {}},
      {"<b>as typed</b>", false, {{"<b>as typed</b>", false, false, "", -1}}, {}},
      {"one<br>two", true, {{"one\ntwo", false, false, "", -1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const ParsedText p = ParseRichText(c.source, c.rich);
    // Must be fatal: the loop below indexes p.runs by the expected count.
    ASSERT_EQ(p.runs.size(), c.runs.size());
    std::string plain;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const TextRun& r = p.runs[i];
      const RunSpec& e = c.runs[i];
      EXPECT_EQ(r.text, e.text);
      EXPECT_EQ(r.style.bold, e.bold);
      EXPECT_EQ(r.style.underline, e.underline);
      EXPECT_EQ(r.style.hasColor ? r.style.color.ToHtmlStringRGB() : "", e.color);
      EXPECT_EQ(r.style.link, e.link);
      plain += e.text;
    }
    // The plain text is exactly the runs joined, so kept tags are part of it and <br> adds one
    // newline.
    EXPECT_EQ(p.plain, plain);
    ASSERT_EQ(p.links.size(), c.linkIds.size());
    for (size_t i = 0; i < p.links.size(); ++i) EXPECT_EQ(p.links[i].id, c.linkIds[i]);
  }
}

TEST(RichTextTest, LinkInfoCountsVisibleCharacters) {
  const ParsedText p = ParseRichText(
      "To use <b>Hangwick</b> you must affirm that you have reviewed and acknowledged our "
      "<link=\"https://example.org/privacy\"><b><u><color=#000000>Privacy Policy</color></u></b></link>.");
  ASSERT_EQ(p.links.size(), 1u);
  const TextLinkInfo& l = p.links[0];
  EXPECT_EQ(l.id, "https://example.org/privacy");
  EXPECT_EQ(l.text, "Privacy Policy");
  EXPECT_EQ(l.characterCount, 14);
  // The character index can serve as a byte offset only because the text before the link is ASCII.
  EXPECT_EQ(p.plain.substr(static_cast<size_t>(l.firstCharacterIndex), 14), "Privacy Policy");
  // Non-ASCII text counts characters, not bytes.
  const ParsedText u = ParseRichText("Café <link=a>x</link>");
  // "Café " is 5 characters but 6 bytes in UTF-8.
  EXPECT_EQ(u.links[0].firstCharacterIndex, 5);
}

class LinkHitTest : public UiTest {
 protected:
  // Fallback metrics: fontSize 20 → 10 px per character, 24 px per line.
  Text* Label(const char* text, float width) {
    RectTransform* rt = Element("Label", {}, {width, 100});
    // With the pivot at the top-left corner, local x grows from 0 to the right and local y falls
    // from 0 to -100.
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({-200, 300});  // top-left at screen (70, 780)
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = 20;
    t->text = text;
    return t;
  }
};

TEST_F(LinkHitTest, FindsTheLinkUnderAScreenPoint) {
  Text* t = Label("Read <link=\"pp\">Privacy</link> now", 400);
  // "Read " is 50 px; the link covers x 120..190 on screen, the first line y 756..780.
  struct Case {
    Vector2 point;
    int link;
  };
  // In order: inside the link, just inside its lower right corner, left of it, right of it, and
  // below its line.
  const Case cases[] = {{{125, 770}, 0}, {{189, 757}, 0}, {{115, 770}, -1}, {{195, 770}, -1}, {{150, 740}, -1}};
  for (const Case& c : cases) EXPECT_EQ(t->FindIntersectingLink(c.point), c.link) << c.point.x << "," << c.point.y;
  ASSERT_EQ(t->linkInfo().size(), 1u);
  EXPECT_EQ(t->linkInfo()[0].id, "pp");
  EXPECT_EQ(t->GetParsedText(), "Read Privacy now");

  // Word wrap carries the link to the next line: 100 px fits "Read", then "Privacy".
  Text* w = Label("Read <link=\"pp\">Privacy</link> now", 100);
  // A line holds ten characters. "Read Privacy" needs 12 and "Privacy now" needs 11, so each word
  // gets its own line.
  const TextLayoutResult layout = w->Layout();
  ASSERT_EQ(layout.lines.size(), 3u);
  EXPECT_EQ(w->FindIntersectingLink({75, 770}), -1);
  // The second line covers y 732..756.
  EXPECT_EQ(w->FindIntersectingLink({75, 746}), 0);
  // Rich text off: the tags are text and there is no link.
  w->richText = false;
  EXPECT_EQ(w->FindIntersectingLink({75, 746}), -1);
}

TEST_F(LinkHitTest, AlignmentMovesTheGlyphs) {
  struct Case {
    TextAnchor anchor;
    float x, top;  // first glyph's left edge and top, in the 100 x 100 rect's local space
  };
  // "abcd" is 40 px wide and 24 px high, leaving 60 and 76 px spare; centring uses half of each,
  // 30 and 38.
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},       {TextAnchor::UpperRight, 60, 0},
                        {TextAnchor::MiddleCenter, 30, -38}, {TextAnchor::LowerCenter, 30, -76}};
  for (const Case& c : cases) {
    Text* t = Label("abcd", 100);
    t->alignment = c.anchor;
    const TextLayoutResult l = t->Layout();
    ASSERT_EQ(l.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(l.glyphs[0].box.x, c.x) << EnumName(c.anchor);
    EXPECT_FLOAT_EQ(l.glyphs[0].box.yMax(), c.top) << EnumName(c.anchor);
  }
  // A renderer's font metrics replace the fallback.
  TextMeasure::Set([](const std::string&, char32_t, float size, bool) { return size; },
                   [](const std::string&, float size) { return size; });
  // Two characters of 20 px each; the fallback would give 20. A non-fatal check, so the reset
  // below still runs on failure.
  EXPECT_FLOAT_EQ(Label("ab", 100)->Layout().preferredSize.x, 40);
  TextMeasure::Reset();
}

}  // namespace
