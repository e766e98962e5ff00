/*
 * Steps sequences of tweens through frames of a quarter second and compares the objects with
 * values worked out by hand. A test chains tweens, pauses and callbacks onto one timeline, runs
 * some frames, then reads the transforms, the log and the sequence handle. Linear easing and 0.25
 * s steps put segment ends exactly on frames. Callbacks capture test locals by reference, so those
 * must outlive the frames that fire them.
 */
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/ComponentTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

class SequenceTest : public EngineTest {
 protected:
  void Steps(int n) { Frames(n, 0.25); }
  std::vector<std::string> log_;
};

TEST_F(SequenceTest, IntervalCallbackAndRestartLoopFrameByFrame) {
  Transform* t = GameObject::Create("Hand")->transform();
  Sequence s = Tweens::Sequence();
  // One pass is move, pause, move at 0.5 s each, or six steps. The callback sits at 1 s, so it
  // fires on steps 4 and 10.
  s.Append(DOMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback([&] { log_.push_back("callback@" + std::to_string(Time::frameCount)); })
      .Append(DOMoveX(t, 3, 0.5f).SetEase(Ease::Linear))  // starts from 1, where the first ended
      .SetLoops(2)
      .OnStepComplete([&] { log_.push_back("loop@" + std::to_string(Time::frameCount)); })
      .OnComplete([&] { log_.push_back("done@" + std::to_string(Time::frameCount)); });
  EXPECT_FLOAT_EQ(s.Duration(false), 1.5f);
  // Loop 2 jumps back to the start (x = 0) and plays again.
  const float xs[] = {0.5f, 1, 1, 1, 2, 0, 0.5f, 1, 1, 1, 2, 3, 3};
  // Step 6 ends a pass yet already shows the next one's start, x = 0; step 12 ends the last pass
  // and stays at 3.
  for (size_t i = 0; i < std::size(xs); ++i) {
    Steps(1);
    EXPECT_FLOAT_EQ(t->position().x, xs[i]) << "step " << i + 1;
  }
  EXPECT_EQ(log_, (std::vector<std::string>{"callback@4", "loop@6", "callback@10", "loop@12", "done@12"}));
  EXPECT_FALSE(s.IsActive());
}

// The tutorial hand: slide, then fade during the pause; every repetition starts from the
// starting place, opaque again.
TEST_F(SequenceTest, RestartedSequenceRestoresWhatItFaded) {
  GameObject* hand = GameObject::Create("Hand");
  auto* sprite = hand->AddComponent<SpriteRenderer>();
  int ends = 0;
  Sequence s = Tweens::Sequence();
  // The fade covers only the first half of the pause, so a pass stays 1 s long. The delay is spent
  // once: loops end at steps 5 and 9, four steps apart.
  s.Append(DOLocalMoveX(hand->transform(), 3, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .Insert(0.5f, DOFade(sprite, 0, 0.25f).SetEase(Ease::Linear))
      .SetDelay(0.25f)
      .SetLoops(-1)
      .OnStepComplete([&] { ++ends; });
  struct Frame {
    float x, alpha;
  } frames[] = {{0, 1}, {1.5f, 1}, {3, 1}, {3, 0}, {0, 1}, {1.5f, 1}, {3, 1}, {3, 0}, {0, 1}};
  for (size_t i = 0; i < std::size(frames); ++i) {
    Steps(1);
    EXPECT_FLOAT_EQ(hand->transform()->localPosition().x, frames[i].x) << "step " << i + 1;
    EXPECT_FLOAT_EQ(sprite->color.a, frames[i].alpha) << "step " << i + 1;
  }
  EXPECT_EQ(ends, 2);
}

TEST_F(SequenceTest, AnchoredPositionTween) {
  auto* rt = GameObject::Create("Page")->AddComponent<RectTransform>();
  DOAnchorPos(rt, {-1200, 40}, 1).SetEase(Ease::Linear);
  // Halfway through the 1 s move, both coordinates are half of their targets.
  Steps(2);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -600);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 20);
}

TEST_F(SequenceTest, JoinInsertAndDelayShareOneTimeline) {
  Transform* t = GameObject::Create("Hand")->transform();
  Sequence s = Tweens::Sequence();
  // Join starts the scale together with the x move. Inserted times count from the end of the
  // delay, so 0.75 s is 1.25 s after creation.
  s.Append(DOLocalMoveX(t, 4, 1).SetEase(Ease::Linear))
      .Join(DOScale(t, 3, 0.5f).SetEase(Ease::Linear))
      .Insert(0.75f, DOLocalMoveY(t, 1, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { log_.push_back("half"); })
      .SetDelay(0.5f);
  Steps(2);  // the delay
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);
  Steps(2);
  EXPECT_FLOAT_EQ(t->localPosition().x, 2);
  EXPECT_FLOAT_EQ(t->localScale().x, 3);
  EXPECT_EQ(log_, std::vector<std::string>{"half"});
  EXPECT_FLOAT_EQ(t->localPosition().y, 0);
  Steps(2);
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
  Transform* t = GameObject::Create("Knob")->transform();
  Sequence s = Tweens::Sequence();
  s.Append(DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .Append(DOLocalMoveX(t, 3, 0.5f).SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Yoyo);
  // The second pass retraces the first: step 5 is at 0.75 s again, where x = 2, and step 8 is back
  // at 0.
  const float xs[] = {0.5f, 1, 2, 3, 2, 1, 0.5f, 0, 0.5f};
  for (size_t i = 0; i < std::size(xs); ++i) {
    Steps(1);
    EXPECT_FLOAT_EQ(t->localPosition().x, xs[i]) << "step " << i + 1;
  }
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, KillingATargetEndsTheSequenceThatMovesIt) {
  Transform* bear = GameObject::Create("Bear")->transform();
  Transform* food = GameObject::Create("Food")->transform();
  bool arrived = false;
  Sequence s = Tweens::Sequence();
  s.Append(DOLocalRotate(bear, {0, 180, 0}, 0.25f)).Append(DOMoveX(bear, 10, 1).SetEase(Ease::Linear));
  s.OnComplete([&] { arrived = true; });
  auto unrelated = DOMoveX(food, 1, 2);
  Steps(3);
  EXPECT_FLOAT_EQ(bear->position().x, 5);
  // Kill counts the sequence once, although both of its tweens act on the bear.
  EXPECT_EQ(Tweens::Kill(bear), 1);
  Steps(4);
  EXPECT_FLOAT_EQ(bear->position().x, 5);
  EXPECT_FALSE(arrived);
  EXPECT_FALSE(s.IsActive());
  // Seven steps are 1.75 s of its 2 s.
  EXPECT_TRUE(unrelated.IsActive());
}

TEST_F(SequenceTest, PauseHoldsAndNestedTweensAreDrivenByTheirSequence) {
  Transform* t = GameObject::Create("T")->transform();
  auto move = DOMoveX(t, 4, 1).SetEase(Ease::Linear);
  Sequence s = Tweens::Sequence();
  s.Append(move);
  std::vector<std::string> lines;
  Debug::SetSink([&](LogType, const std::string& l) { lines.push_back(l); }, true);
  move.Pause();  // nested: refused with a warning
  Debug::ResetSink();
  EXPECT_EQ(lines.size(), 1u);
  Steps(1);
  s.Pause();
  Steps(2);
  EXPECT_FLOAT_EQ(t->position().x, 1);
  EXPECT_FALSE(move.IsPlaying());
  s.Play();
  // Paused steps took nothing from the move: one step before and three after make up its 1 s.
  Steps(3);
  EXPECT_FLOAT_EQ(t->position().x, 4);
  EXPECT_FALSE(move.IsActive());
}

}  // namespace
