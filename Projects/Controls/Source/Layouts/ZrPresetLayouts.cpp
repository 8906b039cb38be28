/*
 * Builds Qt layouts with fixed spacing and margin presets. A macro writes each class's constructor
 * and destructor, and the constructor passes its preset through applyPreset, which converts the
 * values for the parent's DPI.
 */
#include "ZrPresetLayouts.h"

#include "ZrHighDpi.h"

namespace {

constexpr int kSpacing = 7;
constexpr int kEmbeddingMargin = 7;
constexpr int kDecorationSpacing = 1;

// Reads the DPI through parent at the time of the call; nothing here repeats the conversion later.
void applyPreset(QLayout *layout, QWidget *parent, int spacing, int margin)
{
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(spacing, parent));
    const int m = ZrHighDpi::getDpiAdjustedMargin(margin, parent);
    layout->setContentsMargins(m, m, m, m);
}

} // namespace

// The base is constructed first, so applyPreset can already use the object as a QLayout. The class
// itself must be declared in the header with this constructor and destructor.
#define ZR_DEFINE_PRESET_LAYOUT(Class, Base, spacing, margin)                                     \
    Class::Class(QWidget *parent)                                                                   \
        : Base(parent)                                                                              \
    {                                                                                               \
        applyPreset(this, parent, spacing, margin);                                                 \
    }                                                                                               \
    Class::~Class() = default;

// Embeddable layouts pass margin 0, so nesting one in an embedding layout does not add a second
// margin.
ZR_DEFINE_PRESET_LAYOUT(ZrEmbeddableWidgetGridLayout, QGridLayout, kSpacing, 0)
ZR_DEFINE_PRESET_LAYOUT(ZrEmbeddableWidgetHBoxLayout, QHBoxLayout, kSpacing, 0)
ZR_DEFINE_PRESET_LAYOUT(ZrEmbeddableWidgetVBoxLayout, QVBoxLayout, kSpacing, 0)
ZR_DEFINE_PRESET_LAYOUT(ZrEmbeddingGridLayout, QGridLayout, kSpacing, kEmbeddingMargin)
ZR_DEFINE_PRESET_LAYOUT(ZrEmbeddingHBoxLayout, QHBoxLayout, kSpacing, kEmbeddingMargin)
ZR_DEFINE_PRESET_LAYOUT(ZrEmbeddingVBoxLayout, QVBoxLayout, kSpacing, kEmbeddingMargin)
ZR_DEFINE_PRESET_LAYOUT(ZrDecorationLayout, QHBoxLayout, kDecorationSpacing, 0)

#undef ZR_DEFINE_PRESET_LAYOUT
