/*
 * Runs FTP requests on one worker thread through libcurl and reports results back as Qt signals on
 * the object's own thread. Each public request queues a job tagged with the current generation.
 * abort() raises the generation, empties the queue and shuts down open sockets; every job,
 * callback and queued signal checks the generation, so a cancelled request stops and its late
 * results are dropped. Between jobs the worker keeps one easy handle, one multi handle and the
 * current remote folder (m_dir). New settings take effect at the start of the next job, and a
 * failed request discards the connection.
 */
#include "cwCurlFtpClient.h"

#include "cwFtpListing.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void initCurlOnce()
{
    // A function-local static is initialised once even when several threads get here, so
    // curl_global_init runs once per process however many clients are made.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

bool hasControlCharacter(const QString &text)
{
    // CR and LF fall below 0x20, and DEL (0x7f) is refused as well.
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// A name a command may carry: no control character (which could end the command and start
// another) and no longer than servers take in one line.
bool sendableName(const QString &name)
{
    // The length is measured in UTF-8 bytes, the form in which the name is sent.
    return !hasControlCharacter(name) && name.toUtf8().size() <= kFtpMostNameBytes;
}

// One file name of the current folder for DELE, RNFR and RNTO, which send it as it is.
bool sendableFileName(const QString &name)
{
    // Also refuses an empty name and any slash or backslash, so the name stays within the current
    // folder.
    return !name.isEmpty() && sendableName(name) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\'));
}

QStringList splitFolder(const QString &folder)
{
    QStringList parts;
    // Empty parts and "." drop out while ".." is kept; for example, "a//./b/" gives ["a", "b"].
    for (const QString &part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts;
}

// The folder `folder` reached from `dir`.
QStringList joinFolder(QStringList dir, const QString &folder)
{
    // An absolute folder restarts from "/" as the first element, which perform() turns into the
    // %2F root segment. For example, dir ["x"] and "/y/z" give ["/", "y", "z"].
    if (folder.startsWith(QLatin1Char('/')))
        dir = QStringList {QStringLiteral("/")};
    dir += splitFolder(folder);
    return dir;
}

QByteArray escapeSegment(CURL *curl, const QString &segment)
{
    const QByteArray utf8 = segment.toUtf8();
    // Percent-encodes one URL segment, so a '/' inside a name cannot start a new segment.
    char *escaped = curl_easy_escape(curl, utf8.constData(), int(utf8.size()));
    QByteArray result(escaped);
    curl_free(escaped);
    return result;
}

} // namespace

// The shared constant must equal libcurl's code, because perform()'s error codes are delivered to
// callers unchanged.
static_assert(kFtpFolderRefused == CURLE_REMOTE_ACCESS_DENIED);

int FtpAnswerTimeout()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QUILLMARK_FTP_TIMEOUT", &ok);
    // QUILLMARK_FTP_TIMEOUT overrides the 60-second default only when it is a positive integer;
    // zero, a negative number or text gives 60.
    return ok && seconds > 0 ? seconds : 60;
}

// Holds one perform()'s state, shared by run() and the libcurl callbacks, which reach it through
// their user pointer.
struct TCurlFtpClient::Transfer
{
    TCurlFtpClient *client = nullptr;
    int generation = 0;
    QFile *file = nullptr;
    // Starts at -1, so the first progress call, even at 0 bytes, is reported.
    qint64 lastReported = -1;
    QElapsedTimer sinceReport;
    // What the poll loop watches: the last sign of life on either connection, and whether a
    // command went out that has had no answer yet.
    QElapsedTimer sinceActivity;
    bool awaitingAnswer = false;
    // The byte counts seen last by progressCallback; a change in them counts as activity.
    curl_off_t lastDown = 0, lastUp = 0;
};

extern "C" {

static int debugCallback(CURL *, curl_infotype type, char *data, size_t size, void *userp)
{
    auto *transfer = static_cast<TCurlFtpClient::Transfer *>(userp);
    // Data in either direction counts as activity. A header line going out sets awaitingAnswer and
    // one coming in clears it, so run() applies the answer timeout only while a command is
    // unanswered.
    if (type == CURLINFO_DATA_IN || type == CURLINFO_DATA_OUT)
        transfer->sinceActivity.start();
    if (type != CURLINFO_HEADER_OUT && type != CURLINFO_HEADER_IN)
        return 0;
    transfer->sinceActivity.start();
    transfer->awaitingAnswer = type == CURLINFO_HEADER_OUT;
    const QString prefix
        = type == CURLINFO_HEADER_OUT ? QStringLiteral("> ") : QStringLiteral("< ");
    // One block may hold several lines; each is shown on its own with its CR stripped.
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // The password never leaves the client.
        if (type == CURLINFO_HEADER_OUT
            && line.startsWith(QLatin1String("PASS"), Qt::CaseInsensitive))
            line = QStringLiteral("PASS *******");
        // This runs on the worker thread; sendDisplay queues the line to the object's thread.
        transfer->client->sendDisplay(transfer->generation, prefix + line);
    }
    return 0;
}

static size_t readCallback(char *buffer, size_t size, size_t count, void *userp)
{
    auto *transfer = static_cast<TCurlFtpClient::Transfer *>(userp);
    // Returning CURL_READFUNC_ABORT, on a cancel or a read error, makes libcurl end the upload
    // with an error.
    if (transfer->client->cancelled(transfer->generation))
        return CURL_READFUNC_ABORT;
    // size * count is the room libcurl offers; returning 0 at end of file ends the upload.
    const qint64 read = transfer->file->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

static size_t writeCallback(char *data, size_t size, size_t count, void *userp)
{
    // A listing larger than this is no folder of ours: a short count makes curl stop.
    constexpr qsizetype kMostListingBytes = qsizetype(64) << 20;
    auto *buffer = static_cast<QByteArray *>(userp);
    // Returning fewer bytes than given makes libcurl stop with a write error; 64 << 20 is 64 MiB.
    if (buffer->size() + qsizetype(size * count) > kMostListingBytes)
        return 0;
    buffer->append(data, qsizetype(size * count));
    return size * count;
}

static int progressCallback(void *userp, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto *transfer = static_cast<TCurlFtpClient::Transfer *>(userp);
    // A non-zero return makes libcurl abort the transfer.
    if (transfer->client->cancelled(transfer->generation))
        return 1;
    // Any change in the byte counts restarts the activity clock that run() checks against the
    // stall timeout.
    if (dlnow != transfer->lastDown || ulnow != transfer->lastUp) {
        transfer->lastDown = dlnow;
        transfer->lastUp = ulnow;
        transfer->sinceActivity.start();
    }
    // Only uploads report progress, and only when the count changed and at least 50 ms have passed
    // since the last report.
    if (transfer->file && ulnow != transfer->lastReported
        && (!transfer->sinceReport.isValid() || transfer->sinceReport.elapsed() >= 50)) {
        transfer->lastReported = ulnow;
        transfer->sinceReport.start();
        transfer->client->sendProgress(transfer->generation, qint64(ulnow));
    }
    return 0;
}

static curl_socket_t openSocketCallback(void *userp, curlsocktype, struct curl_sockaddr *address)
{
    // Every socket libcurl opens passes through here, so abort() can shut it down from another
    // thread.
    auto *client = static_cast<TCurlFtpClient *>(userp);
    return client->openSocket(address->family, address->socktype, address->protocol);
}

static int closeSocketCallback(void *userp, curl_socket_t fd)
{
    return static_cast<TCurlFtpClient *>(userp)->closeSocket(fd);
}

} // extern "C"

TCurlFtpClient::TCurlFtpClient(QObject *parent)
    : TFtpClient(parent)
{
    // The worker thread starts at once and runs until the destructor.
    initCurlOnce();
    m_worker = std::thread([this] { workerLoop(); });
}

TCurlFtpClient::~TCurlFtpClient()
{
    // abort() first drops queued jobs and unblocks any running transfer. m_stopping then lets the
    // worker leave its wait, and join() waits until it has closed the connection.
    abort();
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void TCurlFtpClient::workerLoop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            // The worker exits only when stopping with an empty queue, so jobs still queued run
            // first.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                break;
            job = std::move(m_queue.front().second);
            m_queue.pop_front();
        }
        // The job runs outside the lock, so new requests can be queued while a transfer runs.
        job();
    }
    // The connection is closed on the worker thread, where the curl handles are used.
    closeConnection();
}

void TCurlFtpClient::enqueue(TFtpRequest kind, Work work)
{
    // The generation is taken when the request is made, so an abort() between queuing and running
    // cancels it.
    const int generation = m_generation.load();
    auto job = [this, kind, generation, work = std::move(work)] {
        // Pending settings are applied before the cancel check, so settings given before an
        // abort() are still taken up by the next job that runs.
        applyPendingSettings();
        if (cancelled(generation))
            return;
        const int error = work(generation);
        if (cancelled(generation)) {
            // An aborted request leaves the connection in an unknown state.
            closeConnection();
            return;
        }
        // libcurl reads the replies itself: after a failure the next reply may belong to an
        // earlier command (a server answering one overlong line twice, a late answer), and a
        // connection left so is never used again.
        if (error != 0)
            dropConnection();
        // ftpNone jobs, such as settings and assumeType, report nothing.
        if (kind != ftpNone)
            deliver(generation, kind, error);
    };
    {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(generation, std::move(job));
    }
    m_wake.notify_one();
}

void TCurlFtpClient::deliver(int generation, int kind, int error)
{
    // The signal is queued to the object's thread, and the generation is checked again there,
    // because abort() may come after the job has finished. The three senders below work the same
    // way.
    QMetaObject::invokeMethod(
        this,
        [this, generation, kind, error] {
            if (!cancelled(generation))
                emit requestDone(kind, error);
        },
        Qt::QueuedConnection);
}

void TCurlFtpClient::deliverListing(int generation, const QList<TFtpListEntry> &entries)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, entries] {
            if (!cancelled(generation))
                emit listed(entries);
        },
        Qt::QueuedConnection);
}

void TCurlFtpClient::sendDisplay(int generation, const QString &line)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, line] {
            if (!cancelled(generation))
                emit display(line);
        },
        Qt::QueuedConnection);
}

void TCurlFtpClient::sendProgress(int generation, qint64 bytes)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, bytes] {
            if (!cancelled(generation))
                emit progress(bytes);
        },
        Qt::QueuedConnection);
}

int TCurlFtpClient::openSocket(int domain, int type, int protocol)
{
    // SOCK_CLOEXEC keeps the socket from passing to child processes.
    const int fd = ::socket(domain, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0) {
        // The descriptor is registered under its own mutex, so abort() can walk the set while the
        // worker opens and closes sockets.
        std::lock_guard lock(m_socketMutex);
        m_sockets.insert(fd);
    }
    return fd < 0 ? int(CURL_SOCKET_BAD) : fd;
}

int TCurlFtpClient::closeSocket(int fd)
{
    std::lock_guard lock(m_socketMutex);
    // The descriptor is removed and closed under one lock, so abort() never shuts down a number
    // that may already have been reused.
    m_sockets.erase(fd);
    return ::close(fd);
}

void TCurlFtpClient::dropConnection()
{
    // Unlike closeConnection(), this keeps m_dir. Every URL carries the full folder path, so a new
    // connection still reaches the same folder.
    if (m_multi) {
        curl_multi_cleanup(m_multi); // closes the cached connection, saying QUIT
        m_multi = nullptr;
    }
    if (m_curl) {
        curl_easy_cleanup(m_curl);
        m_curl = nullptr;
    }
}

void TCurlFtpClient::closeConnection()
{
    dropConnection();
    // Also forgets the remote folder, so later relative names start from the login folder.
    m_dir.clear();
}

int TCurlFtpClient::perform(int generation, const QStringList &dir, const QString &fileName,
                            bool createDirs, Transfer *upload, const Extra &extra)
{
    for (const QString &part : dir + QStringList {fileName}) {
        if (!sendableName(part))
            return CURLE_URL_MALFORMAT; // a name must never smuggle in a command
    }
    if (!m_curl)
        m_curl = curl_easy_init();
    if (!m_curl)
        return CURLE_FAILED_INIT;
    CURL *curl = m_curl;
    // curl_easy_reset clears every option of the previous request, but the handle itself is kept.
    curl_easy_reset(curl);

    QByteArray url = "ftp://";
    const QByteArray host = m_settings.host.toUtf8();
    url += host.contains(':') ? "[" + host + "]" : host;
    url += ":" + QByteArray::number(m_settings.port) + "/";
    QList<QByteArray> parts;
    for (int i = 0; i < dir.size(); ++i) {
        // A leading "/" element becomes %2F joined to the next segment, which makes libcurl start
        // from the server's root instead of the login folder. For example, ["/", "www", "a"] gives
        // %2Fwww/a/.
        if (i == 0 && dir.at(i) == QLatin1String("/"))
            parts.append("%2F"
                         + (dir.size() > 1 ? escapeSegment(curl, dir.at(++i)) : QByteArray()));
        else
            parts.append(escapeSegment(curl, dir.at(i)));
    }
    for (const QByteArray &part : parts)
        url += part + "/";
    // A URL ending in '/' names a folder, where libcurl only changes folder; with a name appended,
    // it acts on that file.
    if (!fileName.isEmpty())
        url += escapeSegment(curl, fileName);

    Transfer local;
    // A request without an upload uses a local Transfer; the pointer handed to the callbacks stays
    // valid until run() returns.
    Transfer *transfer = upload ? upload : &local;
    transfer->client = this;
    transfer->generation = generation;
    transfer->sinceActivity.start();
    transfer->awaitingAnswer = true; // connecting, or the first command of the transfer

    const QByteArray user = m_settings.userName.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray caFile = m_settings.caFile.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROXY, ""); // a direct connection, whatever the environment says
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(m_settings.answerTimeout));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_settings.answerTimeout));
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(m_settings.answerTimeout) * 1000L);
    // With a limit of 1, a transfer moving less than one byte a second for stallTimeout seconds is
    // ended by libcurl.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_settings.stallTimeout));
    // "-" asks for an active data connection on the local address of the control connection.
    if (!m_settings.passive)
        curl_easy_setopt(curl, CURLOPT_FTPPORT, "-");
    // TLS is used on both connections, with certificate and host name checks; caFile, when given,
    // names the certificates to trust.
    if (m_settings.tls) {
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    }
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS,
                     long(createDirs ? CURLFTP_CREATE_DIR_RETRY : CURLFTP_CREATE_DIR_NONE));
    // The verbose output is what feeds debugCallback, which drives both the display and the
    // awaitingAnswer flag that run() reads.
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, debugCallback);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, transfer);
    // Progress calls must be enabled for progressCallback to see cancels and data movement.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressCallback);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, transfer);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocketCallback);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocketCallback);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    if (upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readCallback);
        curl_easy_setopt(curl, CURLOPT_READDATA, transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->file->size()));
        // m_ascii, as set by typeSet or assumeType, chooses ASCII or binary mode for the upload.
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, m_ascii ? 1L : 0L);
    } else {
        // Without an upload or a listing, the request only connects and changes folder, and
        // transfers no file.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    // extra runs last, so it can override any option set above.
    if (extra)
        extra(curl);
    return run(curl, generation, *transfer);
}

int TCurlFtpClient::sendCommands(int generation, const QStringList &dir,
                                 const QStringList &commands)
{
    curl_slist *list = nullptr;
    for (const QString &command : commands) {
        // A control character could end one command and start another, so the whole list is
        // refused.
        if (hasControlCharacter(command)) {
            curl_slist_free_all(list);
            return CURLE_URL_MALFORMAT;
        }
        list = curl_slist_append(list, command.toUtf8().constData());
    }
    // After the folder is entered, so the names are those of that folder.
    const int error = perform(generation, dir, {}, false, nullptr, [list](CURL *curl) {
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, list);
    });
    // The list is freed only after perform(), because libcurl reads it while the request runs.
    curl_slist_free_all(list);
    return error;
}

// Drives one transfer. libcurl does not always watch the data connection while it waits to
// send STOR, which costs a one-second stall per file when no TYPE has to go first; polling in
// short slices keeps that wait to a few milliseconds. The loop itself ends a transfer that
// waits longer than the answer timeout for a reply, or moves no data for the stall timeout,
// whatever state libcurl is in.
int TCurlFtpClient::run(CURL *curl, int generation, const Transfer &transfer)
{
    // Each poll waits at most 1 ms, or less when a socket is ready.
    constexpr int kPollSliceMs = 1;
    if (!m_multi)
        m_multi = curl_multi_init();
    // A handle that cannot be added fails the request before any traffic.
    if (!m_multi || curl_multi_add_handle(m_multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int running = 1;
    while (running) {
        if (curl_multi_perform(m_multi, &running) != CURLM_OK) {
            result = CURLE_SEND_ERROR;
            break;
        }
        if (!running)
            break;
        if (cancelled(generation)) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // While a command is unanswered the answer timeout applies, otherwise the stall timeout.
        // For example, with 60 and 30 the request ends after 60 s without a reply or 30 s without
        // data; a limit of 0 or less counts as 1 s.
        const int limit
            = transfer.awaitingAnswer ? m_settings.answerTimeout : m_settings.stallTimeout;
        if (transfer.sinceActivity.hasExpired(qint64(std::max(limit, 1)) * 1000)) {
            result = CURLE_OPERATION_TIMEDOUT;
            sendDisplay(
                generation,
                QStringLiteral("No answer from the server for %1 seconds").arg(std::max(limit, 1)));
            break;
        }
        curl_multi_poll(m_multi, nullptr, 0, kPollSliceMs, nullptr);
    }
    // When libcurl finished the transfer, its own result replaces the loop's; a loop that broke
    // early keeps its own code.
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    curl_multi_remove_handle(m_multi, curl);
    return result;
}

// The settings wait in m_pendingSettings; the empty job makes the worker take them up in order
// with other requests. A second call before that job runs replaces the first.
void TCurlFtpClient::setSettings(const TFtpSettings &settings)
{
    {
        std::lock_guard lock(m_mutex);
        m_pendingSettings = settings;
    }
    enqueue(ftpNone, [](int) { return 0; });
}

void TCurlFtpClient::applyPendingSettings()
{
    std::optional<TFtpSettings> settings;
    {
        std::lock_guard lock(m_mutex);
        settings.swap(m_pendingSettings);
    }
    if (!settings)
        return;
    // New settings mean a new connection, and the transfer type returns to binary.
    closeConnection();
    m_settings = *settings;
    m_ascii = false;
}

void TCurlFtpClient::open()
{
    // libcurl logs in while it connects: USER and PASS go out here.
    enqueue(ftpOpenAsync, [this](int generation) {
        // A request with an empty folder list just connects and logs in.
        closeConnection();
        return perform(generation, {}, {}, false, nullptr);
    });
}

void TCurlFtpClient::user()
{
    // The login already happened in open(); this job only gives the caller its requestDone. pass()
    // is the same.
    enqueue(ftpUserAsync, [](int) { return 0; });
}

void TCurlFtpClient::pass()
{
    enqueue(ftpPassAsync, [](int) { return 0; });
}

void TCurlFtpClient::cwd(const QString &folder)
{
    enqueue(ftpCwdAsync, [this, folder](int generation) {
        const QStringList target = joinFolder(m_dir, folder);
        // m_dir changes only when the server accepted the folder, which perform() tries by
        // changing into it.
        const int error = perform(generation, target, {}, false, nullptr);
        if (error == CURLE_OK)
            m_dir = target;
        return error;
    });
}

void TCurlFtpClient::mkd(const QString &folder)
{
    enqueue(ftpMkdAsync, [this, folder](int generation) {
        // Changing into the folder with creation enabled makes any missing folders on the way;
        // m_dir stays as it was.
        return perform(generation, joinFolder(m_dir, folder), {}, true, nullptr);
    });
}

void TCurlFtpClient::cdup()
{
    enqueue(ftpCDupAsync, [this](int generation) {
        QStringList target = m_dir;
        // At the login folder or the root there is no element to drop, so ".." is appended and
        // left to the server.
        if (target.isEmpty() || target == QStringList {QStringLiteral("/")})
            target.append(QStringLiteral(".."));
        else
            target.removeLast();
        const int error = perform(generation, target, {}, false, nullptr);
        if (error == CURLE_OK)
            m_dir = target;
        return error;
    });
}

void TCurlFtpClient::typeSet(bool ascii)
{
    // libcurl sends TYPE with the next transfer whenever the connection's type differs,
    // which includes the first transfer of every connection.
    enqueue(ftpTypeSetAsync, [this, ascii](int) {
        m_ascii = ascii;
        return 0;
    });
}

void TCurlFtpClient::put(const QString &localFile, const QString &remoteName)
{
    // The local file is opened on the worker when the job runs, and any missing remote folders on
    // the way are created.
    enqueue(ftpPutAsync, [this, localFile, remoteName](int generation) {
        QFile file(localFile);
        if (!file.open(QIODevice::ReadOnly))
            return int(CURLE_READ_ERROR);
        Transfer transfer;
        transfer.file = &file;
        return perform(generation, m_dir, remoteName, true, &transfer);
    });
}

void TCurlFtpClient::assumeType(bool ascii)
{
    // Works like typeSet, but is queued as ftpNone, so no requestDone follows.
    enqueue(ftpNone, [this, ascii](int) {
        m_ascii = ascii;
        return 0;
    });
}

void TCurlFtpClient::list(const QString &folder)
{
    enqueue(ftpListAsync, [this, folder](int generation) {
        const QStringList target = joinFolder(m_dir, folder);
        QByteArray text;
        auto listing = [&text](const char *command) {
            // Each listing turns body fetching back on, sends the given command and collects the
            // reply in text.
            return [&text, command](CURL *curl) {
                curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
                curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
                curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeCallback);
                curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
            };
        };
        bool mlsd = true;
        int error = perform(generation, target, {}, false, nullptr, listing("MLSD"));
        if (error != CURLE_OK && error != CURLE_REMOTE_ACCESS_DENIED && !cancelled(generation)) {
            // No MLSD on this server (a folder it cannot enter fails both ways).
            text.clear();
            mlsd = false;
            error = perform(generation, target, {}, false, nullptr, listing("LIST"));
        }
        // mlsd tells the parser which of the two formats text is in.
        if (error == CURLE_OK)
            deliverListing(generation, ParseFtpListing(text, mlsd));
        return error;
    });
}

namespace {
// "a/b/c.html" as its folder and its name.
std::pair<QString, QString> splitPath(const QString &path)
{
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    // A path without a slash gives an empty folder; for example, "index.html" gives "" and
    // "index.html".
    return {cut < 0 ? QString() : path.left(cut), path.mid(cut + 1)};
}
} // namespace

void TCurlFtpClient::rename(const QString &from, const QString &to)
{
    enqueue(ftpRenameAsync, [this, from, to](int generation) {
        const auto [folder, fromName] = splitPath(from);
        // Only the name part of `to` is used, so the rename stays within from's folder.
        const QString toName = splitPath(to).second;
        if (!sendableFileName(fromName) || !sendableFileName(toName))
            return int(CURLE_URL_MALFORMAT);
        const QStringList dir = joinFolder(m_dir, folder);
        const QString rnfr = QStringLiteral("RNFR ") + fromName;
        const QString rnto = QStringLiteral("RNTO ") + toName;
        int error = sendCommands(generation, dir, {rnfr, rnto});
        // CURLE_QUOTE_ERROR means the server refused one of the commands; any other result is
        // final.
        if (error != CURLE_QUOTE_ERROR || cancelled(generation))
            return error;
        // Some servers refuse to replace a file by renaming: delete it first, but only once
        // the file to rename is known to be there, so a live file is never lost for nothing.
        // The refusal was a failure like any other: a new connection goes on.
        dropConnection();
        error = sendCommands(generation, dir, {rnfr});
        if (error != CURLE_OK)
            return error;
        return sendCommands(generation, dir, {QStringLiteral("DELE ") + toName, rnfr, rnto});
    });
}

void TCurlFtpClient::remove(const QString &path)
{
    enqueue(ftpDeleteAsync, [this, path](int generation) {
        const auto [folder, name] = splitPath(path);
        if (!sendableFileName(name))
            return int(CURLE_URL_MALFORMAT);
        return sendCommands(generation, joinFolder(m_dir, folder),
                            {QStringLiteral("DELE ") + name});
    });
}

void TCurlFtpClient::quit()
{
    enqueue(ftpQuitAsync, [this](int) {
        closeConnection(); // sends QUIT
        return 0;
    });
}

void TCurlFtpClient::abort()
{
    {
        // Called on the caller's thread: clearing the queue and raising the generation stop all
        // pending work.
        std::lock_guard lock(m_mutex);
        m_queue.clear();
        ++m_generation;
    }
    std::lock_guard lock(m_socketMutex);
    // The sockets are shut down rather than closed, which wakes a transfer blocked in libcurl;
    // libcurl still closes them through closeSocket.
    for (int fd : m_sockets)
        ::shutdown(fd, SHUT_RDWR);
}
