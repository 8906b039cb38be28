/*
 * Turns the model tester's warnings into test failures through one process-wide message handler.
 * The living contracts share the count and the saved handler: the first contract installs the
 * handler and the last one puts the former back.
 */
#include "ZrModelContract.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <cstring>

namespace {

int s_active = 0;
QtMessageHandler s_previous = nullptr;

void reportContractWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_active > 0 && type != QtDebugMsg && type != QtInfoMsg && context.category
        && std::strcmp(context.category, "qt.modeltest") == 0)
        ADD_FAILURE() << "item model contract: " << message.toStdString();
    if (s_previous)
        s_previous(type, context, message);
}

} // namespace

ZrTest::ModelContract::ModelContract(QAbstractItemModel *model)
{
    // The handler goes in before the tester is made, because the tester checks the model already
    // while it is being constructed.
    if (s_active++ == 0)
        s_previous = qInstallMessageHandler(reportContractWarnings);
    m_tester = std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ZrTest::ModelContract::~ModelContract()
{
    m_tester.reset();
    if (--s_active == 0)
        qInstallMessageHandler(s_previous);
}

std::unique_ptr<ZrTest::ModelContract> ZrTest::expectModelContract(QAbstractItemModel *model)
{
    return std::make_unique<ModelContract>(model);
}
