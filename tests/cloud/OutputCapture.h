/*
 * Redirects a file descriptor into a temporary file and reads it back. Flushing before each switch
 * keeps buffered text on its own side. The first text() call ends the capture; the destructor does
 * so if text() was never called.
 */
#pragma once
// Collects what the process writes to one of its standard streams while it lives.
#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class OutputCapture
{
public:
    explicit OutputCapture(int fd = STDERR_FILENO) : m_fd(fd)
    {
        m_file.open();
        flush();
        m_saved = dup(m_fd);
        dup2(m_file.handle(), m_fd);
    }
    ~OutputCapture() { restore(); }
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void flush() { std::fflush(m_fd == STDOUT_FILENO ? stdout : stderr); }
    void restore()
    {
        if (m_saved < 0)
            return;
        flush();
        dup2(m_saved, m_fd);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_fd;
    int m_saved = -1;
};
