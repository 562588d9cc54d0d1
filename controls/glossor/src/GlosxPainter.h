// Draws the annotation objects through a platform DC in client pixels: each object by its kind and
// look, the marks of the selected objects' end points, and the object being drawn.
#pragma once

#include <optional>
#include <utility>

#include "GlosxModel.h"
#include "gdi/Types.h"

namespace gdi {
class DeviceContext;
}

namespace glossor {

// Side of the square mark on a selected object's end point, in pixels.
inline constexpr int kHandleSize = 7;

// A highlight line is cut at `highlightArea` when there is one.
void paintObject(gdi::DeviceContext& dc, const GlosxData& data,
                 const std::optional<gdi::Rect>& highlightArea = std::nullopt);
// The objects in list order (the last on top), without any mark.
void paintObjects(gdi::DeviceContext& dc, const GlosxModel& model,
                  const std::optional<gdi::Rect>& highlightArea = std::nullopt);
// The objects in list order (the last on top), then the selection marks and the mark of a highlight's
// end under `hover` (a highlight's marks cut at `highlightArea` as the highlight is), then `pending`
// (may be null).
void paintList(gdi::DeviceContext& dc, const GlosxModel& model, const GlosxData* pending,
               const std::optional<gdi::Rect>& highlightArea = std::nullopt,
               const std::optional<std::pair<int, int>>& hover = std::nullopt);

}  // namespace glossor
