#pragma once

#include <log4cpp/AppenderSkeleton.hh>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

// A file appender that opens its file with the first event that passes its program filter,
// so that a program which never logs through it leaves no file behind. Writing and rolling
// over are done by log4cpp's own file appenders, made on that first event.
class ZrLogFileAppender : public log4cpp::AppenderSkeleton
{
public:
    enum class Kind { File, RollingFile, DailyRollingFile };

    struct Settings
    {
        Kind kind = Kind::File;
        std::string fileName;
        bool append = true;
        size_t maxFileSize = 10 * 1024 * 1024;
        unsigned int maxBackupIndex = 1;
        unsigned int maxDaysKeep = 0;
        std::optional<std::string> programFilter;
    };

    ZrLogFileAppender(const std::string &name, Settings settings);
    // log4cpp deletes every appender it knows at exit, the inner file appender too; only a
    // configuration that replaces this appender deletes the file appender with it.
    ~ZrLogFileAppender() override;
    void deleteFileAppender();

    bool reopen() override;
    void close() override;
    bool requiresLayout() const override { return true; }
    void setLayout(log4cpp::Layout *layout) override;

    const std::string &fileName() const { return m_settings.fileName; }

protected:
    void _append(const log4cpp::LoggingEvent &event) override;

private:
    void open();

    const Settings m_settings;
    std::unique_ptr<log4cpp::Layout> m_layout;
    log4cpp::Appender *m_file = nullptr;
    std::once_flag m_opened;
};
