// A picture placed as a game file can place it: position, scale, scroll factors and size of
// the picture, origin, scroll and view of its paint control, each any number the input
// holds. Whatever they are, the rectangles stay defined, and what is shown is no larger
// than the placement or the view.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/paint/paint_control.h"
#include "graphics/pictures/picture_io.h"
#include "support/fuzz_numbers.h"
#include "support/fuzz_support.h"

namespace {

using Fuzz::TNumbers;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    TNumbers in(data, size);
    TPaintControl control;
    control.SetOrigin(in.Int(), in.Int());
    control.SetScrollPosition({in.Int(), in.Int()});
    const int32_t viewWidth = in.Int();
    const int32_t viewHeight = in.Int();
    control.SetViewSize(viewWidth, viewHeight);
    control.MakeCurrent();
    TPictureIO picture;
    picture.SetSize(in.Int(), in.Int());
    const TPoint position{in.Int(), in.Int()};
    picture.SetPosition(position, int16_t(in.Int()));
    picture.SetScrollFactor(in.Int(), in.Int());
    TRect source, destination;
    picture.GetDrawRects(source, destination);
    const TRect placement = picture.GetLastDrawRect();
    if (destination.width > 0 && destination.height > 0) {
        Fuzz::Check(destination.width <= placement.width, "shown wider than the placement");
        Fuzz::Check(destination.height <= placement.height, "shown higher than the placement");
        Fuzz::Check(destination.width <= viewWidth && destination.height <= viewHeight,
                    "shown larger than the view");
    }
    return 0;
}
