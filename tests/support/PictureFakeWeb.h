#pragma once

#include "foundation/WebClient.h"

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
    QList<QPair<WebResponse, std::function<void(const WebResponse &)>>> m_pending;
};
