#pragma once

// What the tests on a real X server share: an Xvfb of their own, clicks through the server's
// test extension and looks at the pixels the server shows.

#include <QImage>
#include <QPoint>
#include <QString>

#include <string>

#include <sys/types.h>

namespace ZrX11Test {

// An Xvfb of the test's own. The server chooses a free display number itself (-displayfd), so
// two runs at once never race for one; it ends with the object, and with this process when
// that dies first.
class XvfbServer
{
public:
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;
    ~XvfbServer() { stop(); }

    // False with the reason when the server does not come up within the deadline.
    bool start(const QString &logFile, std::string &reason);
    QString display() const { return m_display; }
    // SIGTERM, then SIGKILL when the server has not ended after 10 s.
    void stop();

private:
    pid_t m_pid = -1;
    QString m_display;
};

// The colours of an image, up to limit + 1 of them.
int colourCount(const QImage &image, int limit = 1);

// The share of pixels in which two images agree; 0 when their sizes differ.
double agreement(const QImage &first, const QImage &second);

// The pixels of the image that differ from the colour.
int pixelsOtherThan(const QImage &image, QRgb colour);

// What the X server shows of the screen's rectangle (the root window's pixels).
QImage screenPixels(const QRect &rectangle);

// A left click at the screen position through the X server's test extension, as a user's mouse
// does; false when the libraries or the extension are missing.
bool clickAt(const QPoint &position);
// Moves the pointer there without a click.
bool movePointerTo(const QPoint &position);

// Runs this program again on an Xvfb of its own, on the xcb platform with the variable set, for
// the tests of the filter, and expects the one test to pass within the timeout; a failure tells
// the child's output and where its grabs are. Skips when Xvfb cannot start.
void runChildOnXvfb(const char *variable, const QString &filter, const QString &grabs, int timeoutMs);

} // namespace ZrX11Test
