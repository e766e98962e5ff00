#pragma once
// `--diagnostics`: the frame-rate and memory overlays (content/templates/diagnostics.json) over
// every scene of the run, made once at the first scene load and kept across loads.
namespace DiagnosticsOverlay {

void Install();

}  // namespace DiagnosticsOverlay
