#pragma once
#include <string>

namespace ZVL::GT::Data {

// An outgoing link: the node this one helps to unlock.
class GTLinkData {
 public:
  std::string Text;
  std::string NodeID;

  GTLinkData Clone() const { return GTLinkData{Text, NodeID}; }
};

}  // namespace ZVL::GT::Data
