#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// A private X server for the whole test program.
class Xvfb
{
public:
    // One X screen per size, side by side; DISPLAY points at the server once it is ready.
    // `extraArguments` go to the server as they are ("-extension", "MIT-SHM" turns it off).
    bool start(const QList<QSize>& screens, const std::vector<std::string>& extraArguments = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-nolisten",
                                         "tcp"};
        args.insert(args.end(), extraArguments.begin(), extraArguments.end());
        for (qsizetype i = 0; i < screens.size(); ++i) {
            args.push_back("-screen");
            args.push_back(std::to_string(i));
            args.push_back(std::to_string(screens.at(i).width()) + "x" +
                           std::to_string(screens.at(i).height()) + "x24");
        }
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, argv.data(), environ);
        ::close(fds[1]);
        if (spawned != 0) {
            m_pid = 0;
            ::close(fds[0]);
            return false;
        }
        std::string display;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        ::close(fds[0]);
        if (display.empty())
            return false;
        qputenv("DISPLAY", QByteArray(":") + display.c_str());
        return true;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = 0;
};

// Windows and the root's active-window property, set the way a window manager would.
class WindowManager
{
public:
    WindowManager()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_activeAtom = atom("_NET_ACTIVE_WINDOW");
        m_pidAtom = atom("_NET_WM_PID");
    }
    ~WindowManager() { xcb_disconnect(m_connection); }

    xcb_window_t window(uint32_t pid)
    {
        const xcb_window_t id = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, m_root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (pid)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id, m_pidAtom,
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_aux_sync();
        return id;
    }
    void activate(xcb_window_t id)
    {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, m_activeAtom,
                            XCB_ATOM_WINDOW, 32, 1, &id);
        xcb_aux_sync();
    }
    void destroy(xcb_window_t id)
    {
        xcb_destroy_window(m_connection, id);
        xcb_aux_sync();
    }

private:
    void xcb_aux_sync()
    {
        free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply->atom;
        free(reply);
        return value;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_activeAtom = 0;
    xcb_atom_t m_pidAtom = 0;
};
