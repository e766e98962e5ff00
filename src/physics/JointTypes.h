#pragma once
// Plain settings of joints, as data files and game code write them.
#include "engine/data/EnumTraits.h"

template <class T>
class Reflector;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
HW_ENUM_NAMES(ConfigurableJointMotion, {"Locked", 0}, {"Limited", 1}, {"Free", 2})

// Angular drives per axis (x, then y and z together) or one drive for all three.
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };
HW_ENUM_NAMES(RotationDriveMode, {"XYAndZ", 0}, {"Slerp", 1})

struct JointDrive {
  float positionSpring = 0.0f;
  float positionDamper = 0.0f;
  static void Reflect(Reflector<JointDrive>& r);
};

struct SoftJointLimit {
  float limit = 0.0f;  // distance, or degrees for angular limits
  float bounciness = 0.0f;
  static void Reflect(Reflector<SoftJointLimit>& r);
};

struct JointLimits {  // hinge, degrees
  float min = 0.0f;
  float max = 0.0f;
  float bounciness = 0.0f;
  static void Reflect(Reflector<JointLimits>& r);
};

struct JointSpring {  // hinge
  float spring = 0.0f;
  float damper = 0.0f;
  float targetPosition = 0.0f;  // degrees
  static void Reflect(Reflector<JointSpring>& r);
};
