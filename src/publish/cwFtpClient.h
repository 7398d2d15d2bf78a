#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The request kinds a client reports when a request completes.
enum TFtpRequest {
    ftpNone = 0,
    ftpOpenAsync,
    ftpUserAsync,
    ftpPassAsync,
    ftpCwdAsync,
    ftpMkdAsync,
    ftpCDupAsync,
    ftpTypeSetAsync,
    ftpPutAsync,
    ftpQuitAsync,
    ftpListAsync,
    ftpRenameAsync,
    ftpDeleteAsync,
};

// The error a request reports when the server refused to enter a folder (one that is not
// there, for instance): a plain answer. After any other error the client closes the connection
// and the next request opens a new one, since a reply out of step with its command could not be
// told apart from the right one.
inline constexpr int kFtpFolderRefused = 9;

// The longest name of one path component the client sends, in UTF-8 bytes.
inline constexpr int kFtpMostNameBytes = 255;

// Seconds to wait for an answer (and for data that stopped moving) before a request fails:
// 60, or $QUILLMARK_FTP_TIMEOUT when set (tests).
int FtpAnswerTimeout();

// One name of a remote folder listing. size is -1 where the server did not give it.
struct TFtpListEntry
{
    QString name;
    qint64 size = -1;
    bool folder = false;
    bool operator==(const TFtpListEntry &other) const = default;
};

// How to reach one server account. The password stays in memory only.
struct TFtpSettings
{
    QString host; // without any "ftp://" prefix
    int port = 21;
    QString userName;
    QString password;
    bool passive = true;
    bool tls = false; // explicit FTPS on control and data connections, no fall-back
    QString caFile; // extra trusted certificates (PEM); empty uses the system store
    int answerTimeout = 60; // seconds to wait for a connection or a server answer
    int stallTimeout = 60; // seconds a transfer may move no data before it fails
};

// The FTP client the publish run drives: one request at a time, each completed by
// requestDone(kind, error) delivered on the owner's thread (error 0 is success). Lines of the
// conversation come through display(); the password never appears in them.
class TFtpClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TFtpClient() override = default;

    virtual void setSettings(const TFtpSettings &settings) = 0;
    // Connects and logs in.
    virtual void open() = 0;
    virtual void user() = 0;
    virtual void pass() = 0;
    // Folder names are relative to the current folder unless they begin with "/".
    virtual void cwd(const QString &folder) = 0;
    virtual void mkd(const QString &folder) = 0;
    virtual void cdup() = 0;
    // Transfer type for the following puts: text (TYPE A) or image (TYPE I).
    virtual void typeSet(bool ascii) = 0;
    virtual void put(const QString &localFile, const QString &remoteName) = 0;
    // The type the client takes as current from now on, without sending anything.
    virtual void assumeType(bool ascii) = 0;
    // Lists `folder` (MLSD, LIST where the server has no MLSD) without entering it; the names
    // come through listed() just before the request completes.
    virtual void list(const QString &folder) = 0;
    // Renames a file of the current folder (or of a folder below it: both paths name the same
    // folder). Where the server refuses to rename over an existing file, the client deletes
    // the target and renames again, once it knows the file to rename is there.
    virtual void rename(const QString &from, const QString &to) = 0;
    virtual void remove(const QString &path) = 0;
    virtual void quit() = 0;
    // Closes the connections at once; the request in progress reports nothing any more.
    virtual void abort() = 0;

signals:
    void display(const QString &line);
    void progress(qint64 bytes);
    void listed(const QList<TFtpListEntry> &entries);
    void requestDone(int request, int error);
};
