// The few socket calls the server makes itself, beside the HTTP library's own: a wait with a
// deadline, reads and writes that go on through interruptions, the closing, the two ends'
// addresses, and the listening socket's claim to its port. BSD sockets on Linux
// (linux/socket_calls.cpp), Winsock on Windows (windows/socket_calls.cpp).
#pragma once

// The library includes each system's socket headers and names the socket type (socket_t).
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace tallix::designer {

enum class SocketWait { kReadable, kWritable };

// Waits until the socket is ready or `until` passes; false on the time, an error, or a hang-up
// without data.
bool WaitForSocket(socket_t sock, SocketWait wait, std::chrono::steady_clock::time_point until);

// Bytes read (0: the other end closed) or negative on an error.
long ReceiveSome(socket_t sock, char* buffer, std::size_t size);
// Bytes written, or negative on an error; a closed connection never ends the program.
long SendSome(socket_t sock, const char* bytes, std::size_t size);

// No more bytes go out; the other end reads the end of the answer.
void ShutdownSending(socket_t sock);
void CloseSocket(socket_t sock);

// The IPv4 address and port of this end or the other; "" and 0 when there is none.
void AddressOf(socket_t sock, bool peer, std::string& ip, int& port);

// Set on the listening socket before it binds: no other program may bind the port beside it
// and share out the page's requests, and a port just given up may be taken again at once.
void ClaimPortAlone(socket_t sock);

}  // namespace tallix::designer
