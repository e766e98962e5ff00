/*
 * Binds the data names of the joint settings to their struct members, so that data files can fill
 * them.
 */
#include "physics/JointTypes.h"

#include "engine/data/Reflect.h"

void JointDrive::Reflect(Reflector<JointDrive>& r) {
  r.Field("positionSpring", &JointDrive::positionSpring).Field("positionDamper", &JointDrive::positionDamper);
}

// The limit carries no unit in the data: the joint field that holds it decides between distance
// and degrees. No range is checked here.
void SoftJointLimit::Reflect(Reflector<SoftJointLimit>& r) {
  r.Field("limit", &SoftJointLimit::limit).Field("bounciness", &SoftJointLimit::bounciness);
}

void JointLimits::Reflect(Reflector<JointLimits>& r) {
  r.Field("min", &JointLimits::min).Field("max", &JointLimits::max).Field("bounciness", &JointLimits::bounciness);
}

void JointSpring::Reflect(Reflector<JointSpring>& r) {
  r.Field("spring", &JointSpring::spring)
      .Field("damper", &JointSpring::damper)
      .Field("targetPosition", &JointSpring::targetPosition);
}
