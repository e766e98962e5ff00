// A fade advances only while a root canvas draws its graphic, and picks up where it stopped.
#include <functional>

#include "ui/UiFixture.h"

namespace {

// Takes one fade through four ways of hiding its graphic. Each case fades for two frames, hides
// the graphic for three, shows it again and runs past the end, reading the tint and isFading() at
// each stop.
class GraphicFadeTest : public UiTest {};

TEST_F(GraphicFadeTest, FadesAdvanceOnlyWhileTheirGraphicIsDrawn) {
  struct Case {
    const char* name;
    std::function<void(Image*, Canvas*)> hide, show;
  };
  const Case cases[] = {
      {"graphic disabled", [](Image* g, Canvas*) { g->SetEnabled(false); }, [](Image* g, Canvas*) { g->SetEnabled(true); }},
      {"object switched off", [](Image* g, Canvas*) { g->gameObject()->SetActive(false); },
       [](Image* g, Canvas*) { g->gameObject()->SetActive(true); }},
      {"canvas disabled", [](Image*, Canvas* c) { c->SetEnabled(false); }, [](Image*, Canvas* c) { c->SetEnabled(true); }},
      {"taken out of the canvas", [](Image* g, Canvas*) { g->transform()->SetParent(nullptr); },
       [](Image* g, Canvas* c) { g->transform()->SetParent(c->transform()); }},
  };
  const double frame = 0.1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image* g = Element(c.name, {}, {10, 10})->gameObject()->AddComponent<Image>();
    g->CrossFadeAlpha(0, 1.0f, true);  // 1 s, real time
    Frames(2, frame);
    // Two of the ten 0.1 s steps are done: 1 - 0.2 = 0.8.
    EXPECT_NEAR(g->tint().a, 0.8f, 1e-4f);
    c.hide(g, canvas_);
    Frames(3, frame);
    // Had the three hidden frames counted, this would read 0.5.
    EXPECT_NEAR(g->tint().a, 0.8f, 1e-4f);
    EXPECT_TRUE(g->isFading());
    c.show(g, canvas_);
    // Eight frames would finish the remaining 0.8 s; the ninth absorbs rounding.
    Frames(9, frame);  // past the end
    EXPECT_NEAR(g->tint().a, 0.0f, 1e-4f);
    EXPECT_FALSE(g->isFading());
    Object::DestroyImmediate(g->gameObject());
  }
}

}  // namespace
