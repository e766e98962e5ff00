#pragma once
// Starts Firebase Analytics: asks for its dependency check and, when the answer on the main
// thread is Available, marks Firebase ready for the rest of the run and enables collection.
namespace VantorelMonetization::AdsManagement {

class FirebaseManager {
 public:
  static inline bool IsInitialized = false;

  static void InitFirebase();
  // A new run (tests): not ready again.
  static void Reset() { IsInitialized = false; }
};

}  // namespace VantorelMonetization::AdsManagement
