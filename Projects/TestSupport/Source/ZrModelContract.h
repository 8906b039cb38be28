#pragma once

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

namespace ZrTest {

// Runs Qt's QAbstractItemModelTester on a model for as long as it lives, in Warning mode, and
// turns every "qt.modeltest" warning into a GoogleTest failure of the running test (under
// GoogleTest the tester's QtTest mode reports nothing). The model must outlive it.
class ModelContract
{
public:
    explicit ModelContract(QAbstractItemModel *model);
    ~ModelContract();
    ModelContract(const ModelContract &) = delete;
    ModelContract &operator=(const ModelContract &) = delete;

private:
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Checks the model at once and after each of its later changes, until the result is dropped:
//     const auto contract = ZrTest::expectModelContract(model);
//     model->insertRows(...);
[[nodiscard]] std::unique_ptr<ModelContract> expectModelContract(QAbstractItemModel *model);

} // namespace ZrTest
