#pragma once

#include "ZrInstaller.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace ZrWizardTest {

// The wizard's Next button: the button row holds Back, Next and Cancel in this order.
inline QPushButton *nextButton(ZrInstaller &installer)
{
    const QList<QPushButton *> buttons = installer.findChildren<QPushButton *>();
    for (int i = 1; i + 1 < buttons.size(); ++i) {
        if (buttons.at(i + 1)->text() == QLatin1String("&Cancel"))
            return buttons.at(i);
    }
    return nullptr;
}

inline int currentPageId(ZrInstaller &installer)
{
    return installer.pageId(installer.pageList().at(installer.currentIndex()));
}

// A user's walk through the wizard up to its last page: every page shown is recorded once and
// saved as "<nn>-page<id>.png" in the folder; on each page the user accepts what must be
// accepted, waits for the port checks and presses Next.
class WizardWalk
{
public:
    // Gets the page and its id before Next; false when the page went on by itself.
    using PageAction = std::function<bool(int id, QWidget *page)>;

    WizardWalk(ZrInstaller &installer, const QString &folder)
        : m_installer(installer)
        , m_folder(folder)
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }

    // Records the current page (a page shown again in a row counts once) and saves it.
    void record()
    {
        const int id = currentPageId(m_installer);
        if (m_visited.isEmpty() || m_visited.last() != id)
            m_visited << id;
        m_installer.grab().save(
            QStringLiteral("%1/%2-page%3.png").arg(m_folder).arg(m_visited.size(), 2, 10, QLatin1Char('0')).arg(id));
    }

    // Walks until the last page, a disabled Next, the round limit or a stop; the page ids visited.
    const QList<int> &run(const PageAction &action = {}, int rounds = 30)
    {
        for (int round = 0; round < rounds; ++round) {
            QTest::qWait(20);
            const int index = m_installer.currentIndex();
            record();
            if (index == m_installer.pageList().size() - 1)
                break;
            QWidget *page = m_installer.pageList().at(index)->page;
            const bool goOn = !action || action(currentPageId(m_installer), page);
            if (m_stopped)
                break;
            if (!goOn)
                continue;
            acceptAll(page);
            waitForPortChecks(page);
            QPushButton *next = nextButton(m_installer);
            if (!next || !next->isEnabled())
                break;
            next->click();
        }
        return m_visited;
    }

    const QList<int> &visited() const { return m_visited; }

    // Ends the walk once the page's action returns (it failed the test: a wait did not end).
    void stop() { m_stopped = true; }

private:
    ZrInstaller &m_installer;
    QString m_folder;
    QList<int> m_visited;
    bool m_stopped = false;
};

} // namespace ZrWizardTest
