#pragma once
// Anything the swipe can cut at one of its segments.
class Transform;

namespace TQRope {

class ICuttable {
 public:
  virtual ~ICuttable() = default;
  virtual void Cut(Transform* piece) = 0;
};

}  // namespace TQRope
