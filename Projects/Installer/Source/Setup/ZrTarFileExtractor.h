#pragma once

#include "CorvellaInstallerLibExport.h"
#include "ZrFileExtractor.h"
#include "ZrSetupDataDirectory.h"
#include "ZrTarStream.h"

#include <QByteArray>

#include <memory>
#include <vector>

class ZrArchiveStream;

// The setup data extractor: tar archives, gzip-compressed or plain, in Setup.dat. Output paths
// never leave the target directory and no link below it is followed.
class CORVELLAINSTALLERLIB_EXPORT ZrTarFileExtractor : public ZrFileExtractor
{
    Q_OBJECT

public:
    // Indexes of the extractor's texts in the wizard's table.
    enum TextIndex {
        FileSizeText = 13,
        LinkTypeText = 14,
        FileNameText = 15,
        CannotCreateText = 16,
        WriteErrorText = 17,
        ChecksumText = 18,
    };

    // wizardTexts is the wizard's table of translated texts; it must outlive the extractor.
    ZrTarFileExtractor(const QString *wizardTexts, QObject *parent = nullptr);
    ~ZrTarFileExtractor() override;

    bool open() override;
    void close() override;
    int archiveCount() const override;
    QList<ZrArchiveInfo> archiveList() const override;
    ErrorCode extract(const QString &archiveName, const QString &targetDirectory) override;
    void setMode(int mode) override;
    void addExcludedPrefix(const QString &prefix) override;
    void clearExcludedPrefixes() override;
    int calculateLimit(const QStringList &archiveNames) override;

private:
    class Reader;
    friend class Reader;

    int tarExtract();
    int tarExtractFile(const QByteArray &name, ZrTarRecord &header);
    int tarExtractDir(const QByteArray &name);
    int longFileName(ZrTarRecord &header);
    int deleteTarget(const QByteArray &name, QList<QByteArray> components, ZrTarRecord &header);
    int writeData(int fd, qint64 size, const QString &path);
    static int askIgnoreCannotCreate();

    bool isExcludedEntry(const QByteArray &name) const;
    bool isArchiveRootDirectory(const QByteArray &name) const;
    // The folder that holds the last component, opened without following links; -1 on failure.
    int openParent(const QList<QByteArray> &components);
    void forgetParent();
    QString outputPath(const QList<QByteArray> &components) const;
    QString text(TextIndex index) const;
    void countBlocks(int &counter, qint64 blocks);

    const QString *m_texts;
    int m_mode = 0;
    // The archive being extracted holds databases: files 0600, folders 0700.
    bool m_databaseArchive = false;
    qint64 m_trailerPosition = 0;
    quint64 m_totalSize = 0;
    int m_fd = -1;
    ZrArchiveStream *m_stream = nullptr;
    std::vector<ZrArchiveDescriptor> m_descriptors;
    int m_count = 0;
    // Files written since open(), passed to the hook point after each.
    qint64 m_writtenEntries = 0;
    QString m_archiveName;
    QString m_targetDirectory;
    QStringList m_excludedPrefixes;

    Reader *m_reader = nullptr;

    int m_targetFd = -1;
    ZrTarPathMapper m_mapper;
    QByteArray m_parentPath;
    int m_parentFd = -1;
    std::vector<char> m_buffer;
};
