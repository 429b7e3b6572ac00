#include "platform/canvas.h"

namespace tockel::platform {

int PointsToPixels(int points) {
  // MulDiv(points, 96, 72): rounded half away from zero.
  const int num = points * 96;
  return num >= 0 ? (num + 36) / 72 : -((-num + 36) / 72);
}

}  // namespace tockel::platform
