#pragma once

#include "foundation/WebClient.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QUrl>

#include <functional>

// A web client that answers from a table instead of the network. With `deferred` set, answers
// wait until release() so tests can check what happens while a request is still out.
class PictureFakeWeb : public WebClient {
public:
    QMap<QString, WebResponse> answers; // by full address; missing: 404
    QList<QUrl> requests;
    bool deferred = false;
    qint64 downloadMaxBytes = 0; // the bound the last file download asked for

    void sendAsync(const WebRequest &request,
                   std::function<void(const WebResponse &)> done) override
    {
        requests << request.url;
        const WebResponse r = answers.value(request.url.toString(), WebResponse{404, {}, {}, {}});
        if (deferred)
            m_pending.append({r, std::move(done)});
        else
            done(r);
    }
    WebResponse send(const WebRequest &request) override
    {
        requests << request.url;
        return answers.value(request.url.toString(), WebResponse{404, {}, {}, {}});
    }
    // Writes a 200 answer's body to the file; deferred like the other answers.
    WebDownload *downloadToFile(const QUrl &url, const QString &fileName,
                                const FileDownloadOptions &options,
                                std::function<void(const WebResponse &)> done) override
    {
        downloadMaxBytes = options.maxBytes;
        auto *handle = new FakeDownload(this);
        sendAsync(WebRequest{"GET", url, {}, {}},
                  [handle, fileName, done = std::move(done)](const WebResponse &r) {
                      if (handle->cancelled) {
                          done(WebResponse{0, {}, WebDownload::cancelledError(), {}});
                      } else {
                          QFile f(fileName);
                          if (f.open(QIODevice::WriteOnly) && r.status == 200)
                              f.write(r.body);
                          f.close();
                          done(WebResponse{r.status, {}, r.error, r.statusText});
                      }
                      handle->deleteLater();
                  });
        return handle;
    }
    // Answers the waiting requests, newest first when reversed.
    void release(bool reversed = false)
    {
        auto pending = std::move(m_pending);
        m_pending.clear();
        if (reversed)
            std::reverse(pending.begin(), pending.end());
        for (auto &p : pending)
            p.second(p.first);
    }

private:
    struct FakeDownload : WebDownload {
        using WebDownload::WebDownload;
        void cancel() override { cancelled = true; }
        bool cancelled = false;
    };
    QList<QPair<WebResponse, std::function<void(const WebResponse &)>>> m_pending;
};
