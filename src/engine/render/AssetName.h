#pragma once
#include <string>

// Asset names come from data files and become paths below content/: they must stay inside it.
inline bool IsSafeAssetName(const std::string& name) {
  return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}
