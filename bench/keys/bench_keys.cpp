// The latency a user feels at every key: from a key typed into the product finder's input field,
// or a code copied in another program, to the moment the window has painted the result, against
// the field of a bare Qt window, in one run on one X server (bench/keys/run.sh).
//
// Everything is seen from outside, as the user sees it: the keys go in through the X server's
// test extension, the codes are offered on the clipboard by this program as another program's
// copy, and the windows' paints come back through the damage extension. The windows are open side
// by side and take turns, ten codes at a time, so that a busy machine slows them alike.
//
// When a key's result is painted: after the key, the window is pinged twice (_NET_WM_PING, which
// a Qt window answers from its event loop). The first answer comes once the key has been handled,
// the second once the loop has gone round again and so has painted what the key changed; paints
// that still follow within a short while (work the key set off) count too. The key's figure is
// the time from sending the key to the last of these paints.
//
// With --silent-service the product finders' web services point at a loopback listener that takes
// every connection and never answers: the figures must stay those of a run without it, as no key
// or copy waits on the network.
//
// Usage: bench_keys [--count N] [--seed S] [--trace] [--silent-service] BARE_WINDOW
//        NAME=PROGRAM:TABLES...
//   BARE_WINDOW  the yardstick program (a window with one field whose caption follows it)
//   NAME=PROGRAM:TABLES  a build of the product finder and the catalogue tables it carries, or
//                        the floor window (floor_window.cpp) with the tables it shows
#include "../start/Processes.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Processes;

namespace {

// Paints this soon after the second answer still belong to the key.
constexpr double kLateMs = 15;
// A window that does not answer by then has hung; the key counts as not painted.
constexpr double kAnswerMs = 5000;
constexpr double kStartMs = 60000;
// Codes a window types before the next one takes its turn.
constexpr int kBlock = 10;

struct Options {
    int count = 200;
    unsigned seed = 40;
    bool trace = false;
    bool silentService = false;
};

// A service that takes every connection and reads nothing and answers nothing.
class SilentService {
public:
    SilentService()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), len) != 0 ||
            ::listen(m_fd, 512) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
            std::fprintf(stderr, "no loopback listener for the silent service\n");
            std::exit(2);
        }
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] {
            for (;;) {
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c < 0)
                    return;
                m_taken.push_back(c);
                ++m_connections;
            }
        });
    }
    ~SilentService()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
        for (int c : m_taken)
            ::close(c);
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    int connections() const { return m_connections; }

private:
    int m_fd = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
    std::vector<int> m_taken; // only the thread touches it until it has ended
    std::atomic<int> m_connections{0};
};

// What one key or copy led to in the watched window.
struct Outcome {
    std::optional<double> paintedMs; // to the last paint; none when nothing was painted
    std::vector<double> paints;      // each paint's time
    double captionMs = -1;           // when the caption changed; -1 when it did not
    double answeredMs = -1;          // when the second ping was answered; -1 when it was not
};

class XServer {
public:
    XServer()
    {
        m_d = XOpenDisplay(nullptr);
        if (!m_d) {
            std::fprintf(stderr, "no X server: run it through bench/keys/run.sh\n");
            std::exit(2);
        }
        int error = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(m_d, &m_damageEvent, &error) ||
            !XTestQueryExtension(m_d, &error, &error, &major, &minor)) {
            std::fprintf(stderr, "the X server lacks the damage or test extension\n");
            std::exit(2);
        }
        m_root = DefaultRootWindow(m_d);
        // Map notices of new windows, and the pings' answers, which Qt sends to the root window.
        XSelectInput(m_d, m_root, SubstructureNotifyMask | StructureNotifyMask);
        // Another program's window: it owns the copied codes and has the focus while they are
        // copied, as the program the user copies in has.
        XSetWindowAttributes a{};
        a.override_redirect = True;
        const int s = DefaultScreen(m_d);
        m_other =
            XCreateWindow(m_d, m_root, DisplayWidth(m_d, s) - 2, DisplayHeight(m_d, s) - 2, 1, 1, 0,
                          CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
        XMapWindow(m_d, m_other);
        m_pid = atom("_NET_WM_PID");
        m_name = atom("_NET_WM_NAME");
        m_type = atom("_NET_WM_WINDOW_TYPE");
        m_normal = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_clipboard = atom("CLIPBOARD");
        m_targets = atom("TARGETS");
        m_utf8 = atom("UTF8_STRING");
        m_textPlainUtf8 = atom("text/plain;charset=utf-8");
        m_textPlain = atom("text/plain");
        XSync(m_d, False);
    }
    ~XServer() { XCloseDisplay(m_d); }

    // Waits for the first normal window of process pid to be mapped; 0 on time-out.
    Window waitMapped(pid_t pid, double timeoutMs)
    {
        const auto t0 = Clock::now();
        while (msSince(t0) < timeoutMs) {
            pump(t0, timeoutMs);
            for (Window w : m_mapped)
                if (cardinal(w, m_pid) == unsigned(pid) && isNormal(w)) {
                    XSelectInput(m_d, w, PropertyChangeMask);
                    // The damage object ends with its window.
                    XDamageCreate(m_d, w, XDamageReportRawRectangles);
                    XSync(m_d, False);
                    return w;
                }
            m_mapped.clear();
        }
        return 0;
    }

    std::string caption(Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char *data = nullptr;
        std::string out;
        if (XGetWindowProperty(m_d, w, m_name, 0, 4096, False, AnyPropertyType, &type, &format, &n,
                               &after, &data) == Success &&
            data)
            out.assign(reinterpret_cast<char *>(data), n);
        if (data)
            XFree(data);
        return out;
    }

    // Waits until the caption of w contains text; false on time-out.
    bool waitCaption(Window w, const std::string &text, double timeoutMs)
    {
        const auto t0 = Clock::now();
        while (caption(w).find(text) == std::string::npos) {
            if (msSince(t0) > timeoutMs)
                return false;
            pump(t0, std::min(timeoutMs, msSince(t0) + 50));
        }
        return true;
    }

    // Lets w settle: its loop has gone round and it has painted nothing for stillMs.
    void settle(Window w, double stillMs)
    {
        const auto t0 = Clock::now();
        Outcome o;
        do {
            o = after(w, Clock::now(), stillMs);
        } while (o.paintedMs && msSince(t0) < 30000);
    }

    // Gives w the keyboard, on top of the other windows, as a click on it would.
    void focus(Window w)
    {
        XRaiseWindow(m_d, w);
        XSetInputFocus(m_d, w, RevertToParent, CurrentTime);
        XFlush(m_d);
        settle(w, 100);
    }

    // Gives the keyboard to another program's window; w stays on top of the others.
    void focusElsewhere(Window w)
    {
        XRaiseWindow(m_d, w);
        XSetInputFocus(m_d, m_other, RevertToParent, CurrentTime);
        XFlush(m_d);
        settle(w, 100);
    }

    // A press and release of the key that types c (unshifted: the product finder's field shows
    // capitals itself), and what it led to in w.
    Outcome typeKey(Window w, char c) { return key(w, keysym(c)); }
    Outcome key(Window w, KeySym sym, bool withShift = false)
    {
        const KeyCode code = XKeysymToKeycode(m_d, sym);
        const KeyCode shift = XKeysymToKeycode(m_d, XK_Shift_L);
        const auto t0 = Clock::now();
        if (withShift)
            XTestFakeKeyEvent(m_d, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_d, code, True, CurrentTime);
        XTestFakeKeyEvent(m_d, code, False, CurrentTime);
        if (withShift)
            XTestFakeKeyEvent(m_d, shift, False, CurrentTime);
        return after(w, t0, kLateMs);
    }
    bool typeable(char c) const
    {
        const KeySym sym = keysym(c);
        const KeyCode code = sym ? XKeysymToKeycode(m_d, sym) : 0;
        return code && XkbKeycodeToKeysym(m_d, code, 0, 0) == sym;
    }

    // Offers text on the clipboard as another program's copy does, and what it led to in w.
    Outcome copy(Window w, const std::string &text)
    {
        m_offered = text;
        const auto t0 = Clock::now();
        XSetSelectionOwner(m_d, m_clipboard, m_other, CurrentTime);
        return after(w, t0, kLateMs);
    }

private:
    static KeySym keysym(char c)
    {
        if (c >= 'a' && c <= 'z')
            return XK_a + (c - 'a');
        if (c >= '0' && c <= '9')
            return XK_0 + (c - '0');
        switch (c) {
        case '-':
            return XK_minus;
        case '.':
            return XK_period;
        case ',':
            return XK_comma;
        case '/':
            return XK_slash;
        case ' ':
            return XK_space;
        default:
            return 0;
        }
    }

    Atom atom(const char *name) { return XInternAtom(m_d, name, False); }

    // What w painted after t0, once it has answered two pings and then been still for lateMs.
    // The requests sent before (a key, a copy) come first: the first answer follows their
    // handling, the second the paint of what they changed.
    Outcome after(Window w, Clock::time_point t0, double lateMs)
    {
        m_watched = w;
        m_t0 = t0;
        m_outcome = {};
        for (int k = 0; k < 2; ++k) {
            const long id = ++m_pingId;
            ping(w, id);
            while (m_answered != id && msSince(t0) < kAnswerMs)
                pump(t0, kAnswerMs);
        }
        const double answered = msSince(t0);
        if (m_answered == m_pingId)
            m_outcome.answeredMs = answered;
        while (true) {
            const double last = m_outcome.paints.empty() ? 0 : m_outcome.paints.back();
            const double until = std::max(answered, last) + lateMs;
            if (msSince(t0) >= until)
                break;
            pump(t0, until);
        }
        if (!m_outcome.paints.empty())
            m_outcome.paintedMs = m_outcome.paints.back();
        m_watched = 0;
        return m_outcome;
    }

    void ping(Window w, long id)
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = m_protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(m_ping);
        e.xclient.data.l[1] = id; // in place of a timestamp: tells the answers apart
        e.xclient.data.l[2] = long(w);
        XSendEvent(m_d, w, False, NoEventMask, &e);
        XFlush(m_d);
    }

    // Handles the events that arrive until untilMs after t0; false when none came.
    bool pump(Clock::time_point t0, double untilMs)
    {
        if (!XPending(m_d)) {
            pollfd p{ConnectionNumber(m_d), POLLIN, 0};
            const int wait = int(std::ceil(untilMs - msSince(t0)));
            if (wait <= 0 || ::poll(&p, 1, wait) <= 0 || !XPending(m_d))
                return false;
        }
        while (XPending(m_d)) {
            XEvent e;
            XNextEvent(m_d, &e);
            handle(e);
        }
        return true;
    }

    void handle(XEvent &e)
    {
        const double ms = msSince(m_t0);
        if (e.type == m_damageEvent + XDamageNotify) {
            if (m_watched && reinterpret_cast<XDamageNotifyEvent &>(e).drawable == m_watched)
                m_outcome.paints.push_back(ms);
        } else if (e.type == PropertyNotify) {
            if (m_watched && e.xproperty.window == m_watched && e.xproperty.atom == m_name)
                m_outcome.captionMs = ms;
        } else if (e.type == ClientMessage) {
            if (e.xclient.message_type == m_protocols && Atom(e.xclient.data.l[0]) == m_ping)
                m_answered = e.xclient.data.l[1];
        } else if (e.type == MapNotify) {
            m_mapped.push_back(e.xmap.window);
        } else if (e.type == SelectionRequest) {
            answer(e.xselectionrequest);
        }
    }

    // Hands the offered text to the program that asks for it (ICCCM, no incremental transfer).
    void answer(const XSelectionRequestEvent &rq)
    {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.requestor = rq.requestor;
        reply.selection = rq.selection;
        reply.target = rq.target;
        reply.time = rq.time;
        reply.property = rq.property ? rq.property : rq.target;
        if (rq.target == m_targets) {
            const Atom targets[] = {m_targets, m_utf8, m_textPlainUtf8, m_textPlain, XA_STRING};
            XChangeProperty(m_d, rq.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(targets), 5);
        } else if (rq.target == m_utf8 || rq.target == m_textPlainUtf8 ||
                   rq.target == m_textPlain || rq.target == XA_STRING) {
            XChangeProperty(m_d, rq.requestor, reply.property, rq.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(m_offered.data()),
                            int(m_offered.size()));
        } else {
            reply.property = None;
        }
        XSendEvent(m_d, rq.requestor, False, 0, reinterpret_cast<XEvent *>(&reply));
        XFlush(m_d);
    }

    unsigned long cardinal(Window w, Atom a)
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0, v = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_d, w, a, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after,
                               &data) == Success &&
            data && n == 1)
            v = *reinterpret_cast<unsigned long *>(data);
        if (data)
            XFree(data);
        return v;
    }

    // The window's first type is its own; Qt adds "normal" behind others as a fallback.
    bool isNormal(Window w)
    {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char *data = nullptr;
        Atom first = m_normal;
        if (XGetWindowProperty(m_d, w, m_type, 0, 1, False, XA_ATOM, &type, &format, &n, &after,
                               &data) == Success &&
            data && n == 1)
            first = *reinterpret_cast<Atom *>(data);
        if (data)
            XFree(data);
        return first == m_normal;
    }

    Display *m_d = nullptr;
    Window m_root = 0, m_other = 0, m_watched = 0;
    int m_damageEvent = 0;
    Atom m_pid, m_name, m_type, m_normal, m_protocols, m_ping, m_clipboard, m_targets, m_utf8,
        m_textPlainUtf8, m_textPlain;
    std::string m_offered;
    std::vector<Window> m_mapped;
    Clock::time_point m_t0 = Clock::now();
    Outcome m_outcome;
    long m_pingId = 0, m_answered = 0;
};

std::vector<std::string> column(const std::string &tables, const char *name)
{
    std::ifstream f(tables + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string all = ss.str();
    if (all.rfind("\xEF\xBB\xBF", 0) == 0)
        all.erase(0, 3);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= all.size();) {
        const std::size_t end = std::min(all.find("\r\n", at), all.size());
        lines.push_back(all.substr(at, end - at));
        at = end + 2;
    }
    if (!lines.empty())
        lines.erase(lines.begin()); // the column's name
    return lines;
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The codes a run types and copies, drawn from the catalogue's own columns with a fixed seed:
// codes a user types as they stand (no order ids, which wait for Return: "C" and a digit), of
// keys the keyboard types without Shift.
struct Codes {
    std::vector<std::string> typed; // part numbers and type codes, ten of each in turn
    std::vector<std::string> copied;
    std::size_t partNumbers = 0, typeCodes = 0;

    Codes(const std::string &tables, const Options &o, const XServer &x)
    {
        const std::vector<std::string> partNo = column(tables, "PARTNO_"),
                                       type = column(tables, "TYPE_");
        if (partNo.size() < 10 || type.size() < 10) {
            std::fprintf(stderr, "no catalogue columns in %s\n", tables.c_str());
            std::exit(2);
        }
        std::mt19937 rng(o.seed);
        std::set<std::string> taken;
        auto draw = [&](const std::vector<std::string> &from, int count) {
            std::vector<std::string> out;
            std::uniform_int_distribution<std::size_t> pick(0, from.size() - 1);
            for (int tries = 0; int(out.size()) < count && tries < count * 100; ++tries) {
                const std::string &code = from[pick(rng)];
                const std::string t = lower(code);
                if (code.empty() || taken.count(code) ||
                    (t.size() > 1 && t[0] == 'c' &&
                     std::isdigit(static_cast<unsigned char>(t[1]))) ||
                    !std::all_of(t.begin(), t.end(), [&x](char c) { return x.typeable(c); }))
                    continue;
                taken.insert(code);
                out.push_back(code);
            }
            return out;
        };
        const std::vector<std::string> p = draw(partNo, o.count), t = draw(type, o.count);
        partNumbers = p.size();
        typeCodes = t.size();
        typed = alternate(p, t, kBlock);
        copied = alternate(draw(partNo, o.count / 2), draw(type, o.count - o.count / 2), 1);
    }

    static std::vector<std::string> alternate(const std::vector<std::string> &a,
                                              const std::vector<std::string> &b, std::size_t run)
    {
        std::vector<std::string> out;
        for (std::size_t k = 0; k < std::max(a.size(), b.size()); k += run) {
            for (std::size_t i = k; i < std::min(k + run, a.size()); ++i)
                out.push_back(a[i]);
            for (std::size_t i = k; i < std::min(k + run, b.size()); ++i)
                out.push_back(b[i]);
        }
        return out;
    }
};

// One window under test: its process, its codes and its figures.
struct Subject {
    std::string name, path;
    std::optional<Codes> codes; // none for the bare window, which types the first program's
    bool catalogue = true;
    PrivateHome home;
    pid_t pid = -1;
    Window window = 0;
    std::vector<double> keys, copies;
    int keysUnpainted = 0, copiesUnpainted = 0, typed = 0, shown = 0, copiedShown = 0;

    Subject(std::string n, std::string p, bool withCatalogue)
        : name(std::move(n)), path(std::move(p)), catalogue(withCatalogue)
    {
    }
};

// Launches the program in its private home and waits for its window and, for the product
// finder, the end of its start (the start product named in its caption), then lets its late
// start work (pictures, the version check) pass.
bool start(XServer &x, Subject &s)
{
    s.pid = spawn({s.path}, s.home.environment());
    if (s.pid < 0)
        return false;
    s.window = x.waitMapped(s.pid, kStartMs);
    if (!s.window)
        return false;
    if (s.catalogue && !x.waitCaption(s.window, " - ", kStartMs)) {
        std::fprintf(stderr, "%s: no start product, caption \"%s\"\n", s.name.c_str(),
                     x.caption(s.window).c_str());
        return false;
    }
    ::usleep(s.catalogue ? 3000000 : 500000);
    x.settle(s.window, 100);
    return true;
}

void trace(const Options &o, const Subject &s, const std::string &what, const Outcome &r)
{
    if (!o.trace)
        return;
    std::fprintf(stderr, "%s %s: %.1f ms, caption %.1f, answered %.1f, paints", s.name.c_str(),
                 what.c_str(), r.paintedMs.value_or(-1), r.captionMs, r.answeredMs);
    for (double t : r.paints)
        std::fprintf(stderr, " %.1f", t);
    std::fprintf(stderr, "\n");
}

// Types the codes into the focused field, each after selecting the text before (Shift+Home),
// which the first key then replaces.
void typeCodes(XServer &x, Subject &s, const std::vector<std::string> &codes, const Options &o)
{
    x.focus(s.window);
    for (const std::string &code : codes) {
        x.key(s.window, XK_End);
        x.key(s.window, XK_Home, true);
        for (const char c : lower(code)) {
            const Outcome r = x.typeKey(s.window, c);
            if (r.paintedMs)
                s.keys.push_back(*r.paintedMs);
            else
                ++s.keysUnpainted;
            trace(o, s, code + " '" + c + "'", r);
        }
        ++s.typed;
        // The bare field's caption is the text; the product finder's names the product found.
        if (x.caption(s.window).find(s.catalogue ? code : lower(code)) != std::string::npos)
            ++s.shown;
    }
}

void copyCodes(XServer &x, Subject &s, const std::vector<std::string> &codes, const Options &o)
{
    x.focusElsewhere(s.window);
    for (const std::string &code : codes) {
        const Outcome r = x.copy(s.window, code);
        if (r.paintedMs)
            s.copies.push_back(*r.paintedMs);
        else
            ++s.copiesUnpainted;
        trace(o, s, "copied " + code, r);
        if (x.caption(s.window).find(code) != std::string::npos)
            ++s.copiedShown;
        x.settle(s.window, kLateMs);
    }
}

std::vector<std::string> slice(const std::vector<std::string> &v, std::size_t from, std::size_t n)
{
    return {v.begin() + std::ptrdiff_t(std::min(from, v.size())),
            v.begin() + std::ptrdiff_t(std::min(from + n, v.size()))};
}

void row(const char *what, const std::vector<double> &v, const std::vector<double> *bare,
         const char *goal)
{
    const double med = median(v), p95 = percentile(v, 0.95), worst = percentile(v, 1);
    std::printf("%-30s %7.1f %7.1f %7.1f", what, med, p95, worst);
    if (bare)
        std::printf("   %6.2f %6.2f %6.2f", med / median(*bare), p95 / percentile(*bare, 0.95),
                    worst / percentile(*bare, 1));
    else
        std::printf("   %6s %6s %6s", "", "", "");
    std::printf("   %s\n", goal);
}

double loadAverage()
{
    std::ifstream f("/proc/loadavg");
    double load = 0;
    f >> load;
    return load;
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--count" && i + 1 < argc)
            o.count = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && i + 1 < argc)
            o.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--trace")
            o.trace = true;
        else if (a == "--silent-service")
            o.silentService = true;
        else
            args.push_back(a);
    }
    XServer x;
    std::vector<std::unique_ptr<Subject>> subjects;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::size_t eq = args[i].find('='), colon = args[i].rfind(':');
        if (eq == std::string::npos || colon == std::string::npos || colon < eq)
            break;
        auto s = std::make_unique<Subject>(args[i].substr(0, eq),
                                           args[i].substr(eq + 1, colon - eq - 1), true);
        s->codes.emplace(args[i].substr(colon + 1), o, x);
        subjects.push_back(std::move(s));
    }
    if (args.empty() || subjects.size() + 1 != args.size()) {
        std::fprintf(stderr,
                     "usage: %s [--count N] [--seed S] [--trace] [--silent-service] BARE_WINDOW "
                     "NAME=PROGRAM:TABLES...\n",
                     argv[0]);
        return 2;
    }
    Subject bare("bare window", args[0], false);

    std::optional<SilentService> silent;
    if (o.silentService) {
        silent.emplace();
        // The base-address setting points every web service of the program at it.
        for (auto &s : subjects) {
            const std::filesystem::path dir = s->home.dir() / "config" / "Kavro";
            std::filesystem::create_directories(dir);
            std::ofstream(dir / "Orvanta.conf")
                << "ServiceBaseAddress\ttext\t" << silent->address() << "\n";
        }
    }

    const double loadBefore = loadAverage();
    const auto t0 = Clock::now();
    for (Subject *s : {&bare}) {
        if (!start(x, *s)) {
            std::fprintf(stderr, "%s did not start\n", s->path.c_str());
            return 1;
        }
    }
    for (auto &s : subjects) {
        if (!start(x, *s)) {
            std::fprintf(stderr, "%s did not start\n", s->path.c_str());
            return 1;
        }
    }
    // Turns of ten codes; the bare field types the first program's codes every other turn.
    const std::vector<std::string> &first = subjects.front()->codes->typed;
    for (std::size_t at = 0, turn = 0; at < first.size(); at += kBlock, ++turn) {
        if (turn % 2 == 0)
            typeCodes(x, bare, slice(first, at, kBlock), o);
        for (auto &s : subjects)
            typeCodes(x, *s, slice(s->codes->typed, at, kBlock), o);
    }
    // Every product finder reacts to a copy; only the one whose turn it is runs meanwhile.
    for (std::size_t at = 0; at < subjects.front()->codes->copied.size(); at += kBlock)
        for (auto &s : subjects) {
            for (auto &other : subjects)
                ::kill(other->pid, other == s ? SIGCONT : SIGSTOP);
            copyCodes(x, *s, slice(s->codes->copied, at, kBlock), o);
        }
    for (auto &s : subjects)
        ::kill(s->pid, SIGCONT);
    for (auto &s : subjects)
        stop(s->pid);
    stop(bare.pid);

    std::printf("keys and copies to the painted result, %d codes each; seed %u; load %.2f before, "
                "%.2f after; %.0f s\n",
                o.count, o.seed, loadBefore, loadAverage(), msSince(t0) / 1000);
    std::printf("%-30s %7s %7s %7s   %6s %6s %6s   %s\n", "(ms)", "median", "p95", "worst", "/bare",
                "/bare", "/bare", "goal");
    row("bare window, key", bare.keys, nullptr, "");
    for (auto &s : subjects) {
        std::printf("%s: %zu part numbers, %zu type codes (%zu keys), %zu copied codes\n",
                    s->name.c_str(), s->codes->partNumbers, s->codes->typeCodes,
                    s->keys.size() + std::size_t(s->keysUnpainted), s->codes->copied.size());
        row("  key", s->keys, &bare.keys, "median, p95 <= 1.5; worst <= 16 ms");
        row("  copied code", s->copies, &bare.keys, "p95 <= 3");
        std::printf(
            "  shown as typed %d of %d, copied %d of %zu; not painted: %d keys, %d copies\n",
            s->shown, s->typed, s->copiedShown, s->codes->copied.size(), s->keysUnpainted,
            s->copiesUnpainted);
    }
    std::printf("bare window: %zu keys, shown as typed %d of %d, not painted: %d keys\n",
                bare.keys.size() + std::size_t(bare.keysUnpainted), bare.shown, bare.typed,
                bare.keysUnpainted);
    if (silent)
        std::printf("silent service: %d connections taken, none answered\n", silent->connections());
    return 0;
}
