#pragma once
// The commands that draw pictures (render, plot) need a GUI application for text; it is made once,
// on the offscreen platform, so that they run without a display.

namespace vorlenz::cli {

void SichereGuiAnwendung();

} // namespace vorlenz::cli
