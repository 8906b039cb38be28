#pragma once

// Receiver of the progress of the plug-in and add-on importers and exporters. Texts are 8-bit
// Windows-1252: writers encode them, implementations decode them.
class ZrProgMeter
{
public:
    virtual void notify(const char *text) = 0;
    virtual void setLimit(int limit) = 0;
    virtual void start(const char *text, int value) = 0;
    virtual void progMeter() = 0;

protected:
    ~ZrProgMeter() = default;
};
