#pragma once

// The gallery's "Alerts" window: buttons that put up ready-made alerts in both presets (with and
// without a title, with one and two buttons) and a view-controller sheet over an alert, the last
// code an alert returned, close buttons and corner views with several masks and radii. It opens
// with one alert already up, so that its first frame shows a sheet.

#include "platform/ui/NSWindow.h"

namespace GalleryAlertsWindow {

Ref<NSWindow> show();

}  // namespace GalleryAlertsWindow
