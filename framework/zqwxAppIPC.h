// The single-instance connection: the server a client instance hands its
// documents to, and the client side of that hand-over.
#pragma once

#include <wx/sckipc.h>

// Topic of every hand-over; the server refuses any other.
#define ZQWX_CLIENT_TOPIC "client"

class zqwxAppServer : public wxTCPServer {
 public:
  // A document connection for the topic "client"; null for any other.
  wxConnectionBase *OnAcceptConnection(const wxString &topic) override;
};

class zqwxAppClient : public wxTCPClient {
 public:
  wxConnectionBase *OnMakeConnection() override;
  // Connects to the server's service name on the local host; null when
  // there is no server or it refused the topic.
  wxConnectionBase *MakeConnection(const wxString &topic);
};
