#pragma once
// `hangwick --graph FILE [--simulate]`: builds one scene node per component of a stored graph,
// loads the graph over them and prints what becomes unlockable; with the simulation, every timed
// unlock until the graph has nothing left.
#include <ostream>
#include <string>

#include "engine/runtime/Runner.h"

namespace ZVL::GT::GraphRun {

// Exit status: 0 when the graph loaded (and the simulation finished), 1 otherwise. Throws LoadError
// for a bad file.
int Run(const std::string& file, bool simulate, RunOptions run, std::ostream& out);

}  // namespace ZVL::GT::GraphRun
