// libFuzzer target for the hosted-resource names (ZrWebResources). The first byte picks the
// case: bits 0-2 the root (six fixed ones, or the rest's first line), bit 3 whether the rest is
// a whole URL or the decoded path of one. A file name given for a request must start with the
// normalised root and hold neither ".." nor a control character after it; the content type of
// any name is answered; a filter pattern matches itself with its "*" left out.
#include "ZrFuzzCheck.h"
#include "ZrWebResources.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <cstdint>

namespace {

bool hasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    QString rest = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1));

    static const char *const roots[] = {":/", "/", "html", ":/web/", "", "hosted//"};
    QString root;
    if ((mode & 7) < 6) {
        root = QString::fromLatin1(roots[mode & 7]);
    } else {
        const int end = rest.indexOf(QLatin1Char('\n'));
        root = end < 0 ? QString() : rest.left(end);
        rest = end < 0 ? rest : rest.mid(end + 1);
    }

    const QString normalRoot = ZrWebResources::normalizeQtResourceRoot(root);
    ZrFuzzCheck(ZrWebResources::normalizeQtResourceRoot(normalRoot) == normalRoot);
    ZrFuzzCheck(normalRoot.isEmpty() == root.isEmpty());
    ZrFuzzCheck(normalRoot.isEmpty() || normalRoot.startsWith(QLatin1String(":/")));
    ZrFuzzCheck(normalRoot == QLatin1String(":/") || !normalRoot.endsWith(QLatin1Char('/')));

    QUrl url;
    if (mode & 8) {
        url = QUrl(rest, QUrl::TolerantMode);
    } else {
        url = QUrl(QStringLiteral("https://app"));
        url.setPath(rest, QUrl::DecodedMode);
    }
    const QString fileName = ZrWebResources::qtResourceFileName(url, root);
    if (!fileName.isEmpty()) {
        ZrFuzzCheck(fileName.startsWith(normalRoot));
        const QString path = fileName.mid(normalRoot.size());
        ZrFuzzCheck(path.startsWith(QLatin1Char('/')));
        ZrFuzzCheck(!path.contains(QLatin1String("..")));
        ZrFuzzCheck(!hasControlCharacter(path));
        ZrFuzzCheck(!ZrWebResources::contentTypeForFile(fileName).isEmpty());
    }
    ZrFuzzCheck(!ZrWebResources::contentTypeForFile(rest).isEmpty());

    // Long patterns and many separate runs of "*" reach the expression engine's backtracking limit,
    // which is not what is tested here.
    if (rest.size() <= 128 && rest.split(QLatin1Char('*'), Qt::SkipEmptyParts).size() <= 3) {
        const QRegularExpression expression = ZrWebResources::filterPatternExpression(rest);
        ZrFuzzCheck(expression.isValid());
        ZrFuzzCheck(expression.match(QString(rest).remove(QLatin1Char('*'))).hasMatch());
    }
    return 0;
}
