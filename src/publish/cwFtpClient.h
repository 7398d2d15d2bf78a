#pragma once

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
    virtual void quit() = 0;
    // Closes the connections at once; the request in progress reports nothing any more.
    virtual void abort() = 0;

signals:
    void display(const QString &line);
    void progress(qint64 bytes);
    void requestDone(int request, int error);
};
