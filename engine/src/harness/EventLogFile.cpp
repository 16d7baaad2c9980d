// The event log's file. Flushing every line costs one write a line, which a headless run affords;
// in exchange a run that crashes (an abort, a sanitizer report) still leaves every line before it.
#include <cerrno>
#include <cstring>

#include "sprig/Harness.h"
#include "sprig/Log.h"

namespace sprig {

bool EventLogFile::open(const std::string& path, std::string& error) {
    close();
    m_path = path == "-" ? "standard output" : path;
    m_failure.clear();
    if (path == "-") {
        m_file = stdout;
        m_ownsFile = false;
    } else {
        m_file = std::fopen(path.c_str(), "w");
        if (!m_file) {
            error = path + ": cannot create the event log: " + std::strerror(errno);
            return false;
        }
        m_ownsFile = true;
    }
    EventLog::instance().setSink([this](const std::string& line) { write(line); });
    return true;
}

void EventLogFile::fail() {
    if (m_failure.empty()) m_failure = m_path + ": cannot write the event log: " + std::strerror(errno);
}

void EventLogFile::write(const std::string& line) {
    if (!m_file || failed()) return;
    // One event must stay one line for whoever reads the log, so a line break inside a message
    // is written as a backslash and 'n' (or 'r').
    if (line.find_first_of("\r\n") == std::string::npos) {
        std::fwrite(line.data(), 1, line.size(), m_file);
    } else {
        for (char c : line) {
            if (c == '\n')
                std::fputs("\\n", m_file);
            else if (c == '\r')
                std::fputs("\\r", m_file);
            else
                std::fputc(c, m_file);
        }
    }
    std::fputc('\n', m_file);
    // The stream's error flag keeps any failure of the writes above; the flush reports its own.
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) fail();
}

void EventLogFile::close() {
    if (!m_file) return;
    EventLog::instance().setSink(nullptr);
    if (std::fflush(m_file) != 0 || std::ferror(m_file)) fail();
    if (m_ownsFile && std::fclose(m_file) != 0) fail();
    m_file = nullptr;
    m_ownsFile = false;
}

}  // namespace sprig
