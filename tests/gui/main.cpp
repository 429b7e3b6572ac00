// One QApplication on the offscreen platform for every GUI test, with the
// pixel font registered from the embedded resource as the program does.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/headless.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!tockel::platform::RegisterEmbeddedPixelFont()) {
    fprintf(stderr, "the embedded pixel font was rejected\n");
    return 1;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
