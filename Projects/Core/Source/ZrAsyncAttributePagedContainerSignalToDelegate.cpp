#include "ZrAsyncAttributePagedContainerSignalToDelegate.h"

ZrAsyncAttributePagedContainerSignalToDelegate::ZrAsyncAttributePagedContainerSignalToDelegate(
    std::function<void()> delegate, QObject *parent)
    : QObject(parent)
    , m_delegate(std::move(delegate))
{
}

void ZrAsyncAttributePagedContainerSignalToDelegate::forwardArrivedData()
{
    // An empty delegate has nothing to be told; throwing out of a slot would end the program.
    if (m_delegate)
        m_delegate();
}
