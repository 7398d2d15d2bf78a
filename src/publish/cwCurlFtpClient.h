#pragma once

#include "cwFtpClient.h"

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

typedef void CURL;
typedef void CURLM;

// The FTP client on libcurl. Requests run one after another on a worker thread that keeps one
// easy handle, so every request of a run goes over the same control connection; completions and
// conversation lines come back as queued events. abort() shuts the sockets down, so the request
// in progress ends at once, and bumps the run counter, so its completion is never delivered.
class TCurlFtpClient : public TFtpClient
{
    Q_OBJECT
public:
    explicit TCurlFtpClient(QObject *parent = nullptr);
    ~TCurlFtpClient() override;

    void setSettings(const TFtpSettings &settings) override;
    void open() override;
    void user() override;
    void pass() override;
    void cwd(const QString &folder) override;
    void mkd(const QString &folder) override;
    void cdup() override;
    void typeSet(bool ascii) override;
    void put(const QString &localFile, const QString &remoteName) override;
    void assumeType(bool ascii) override;
    void list(const QString &folder) override;
    void rename(const QString &from, const QString &to) override;
    void remove(const QString &path) override;
    void quit() override;
    void abort() override;

    // Worker side; public for the C callbacks of libcurl.
    struct Transfer;
    void sendDisplay(int generation, const QString &line);
    void sendProgress(int generation, qint64 bytes);
    bool cancelled(int generation) const { return generation != m_generation.load(); }
    int openSocket(int domain, int type, int protocol);
    int closeSocket(int fd);

private:
    using Work = std::function<int(int generation)>;
    void enqueue(TFtpRequest kind, Work work);
    void workerLoop();
    void deliver(int generation, int kind, int error);
    void deliverListing(int generation, const QList<TFtpListEntry> &entries);
    // Worker: takes settings given since the last request.
    void applyPendingSettings();

    // Worker-only state.
    using Extra = std::function<void(CURL *)>;
    int perform(int generation, const QStringList &dir, const QString &fileName, bool createDirs,
                Transfer *upload, const Extra &extra = {});
    // Sends `commands` in the folder `dir` (after entering it); CURLE_QUOTE_ERROR when the
    // server refused one.
    int sendCommands(int generation, const QStringList &dir, const QStringList &commands);
    int run(CURL *curl, int generation, const Transfer &transfer);
    // Closes the connection; the next request opens a new one into the same folder.
    void dropConnection();
    // The same, and the client starts again in the login folder.
    void closeConnection();
    CURL *m_curl = nullptr;
    CURLM *m_multi = nullptr;
    QStringList m_dir; // current folder as path segments; a leading "/" marks an absolute path
    bool m_ascii = false;
    TFtpSettings m_settings;

    std::atomic<int> m_generation {0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<int, std::function<void()>>> m_queue;
    // Settings wait here for the worker, so that an abort() right after setSettings() (Stop
    // while connecting) cannot drop them with the queue.
    std::optional<TFtpSettings> m_pendingSettings;
    bool m_stopping = false;
    std::mutex m_socketMutex;
    std::set<int> m_sockets;
    std::thread m_worker;
};
