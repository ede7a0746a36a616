/*
 * Asks the nodes whose sockets lie in a folder to describe themselves, and prints the answers as a
 * table. ListNodes sends every request before it waits for a reply, so the nodes work on their
 * answers side by side and one deadline covers them all. A node that cannot be reached, stays
 * silent or answers in another form is left out without an error; only a folder that cannot be
 * opened makes the call fail.
 */
#include "node_list.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/watch_protocol.h"
#include "watch_connection.h"

namespace knowloft::watch {

namespace {

constexpr int kAnswerWaitMs = 3000;

struct Asked {
  int node;
  int fd;
  bool answered = false;
};

std::vector<std::string> SplitTabs(const std::string& text) {
  // Starts with one empty field, so empty text gives one field and "a\t\tb" gives three, the
  // middle one empty. The field count checked in ListNodes depends on empty fields being kept.
  std::vector<std::string> fields(1);
  for (char c : text)
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
  return fields;
}

std::string IdleText(const std::string& seconds_text) {
  long seconds = std::strtol(seconds_text.c_str(), nullptr, 10);
  char text[32];
  // Minutes are not carried into hours: 125 seconds show as 2:05 and 3725 as 62:05. Text that is
  // not a number counts as 0.
  std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

bool ListNodes(const std::string& folder, std::vector<NodeLine>& nodes, std::string& error) {
  std::error_code failure;
  std::filesystem::directory_iterator entries(folder, failure);
  if (failure) {
    error = folder + ": " + failure.message();
    return false;
  }
  std::vector<Asked> asked;
  for (const auto& entry : entries) {
    std::optional<int> node = NodeOfWatchSocket(entry.path().filename().string());
    if (!node) continue;
    Connection connection = ConnectToNode(entry.path().string());
    if (connection.fd < 0) continue;
    if (SendMessage(connection.fd, std::string(1, kWatchDescribe)))
      asked.push_back({*node, connection.fd});
    else
      close(connection.fd);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
  for (;;) {
    std::vector<pollfd> waiting;
    // Rebuilt each round from the nodes still owing an answer; one already heard would otherwise
    // wake poll again when it closes its end.
    for (const Asked& a : asked)
      if (!a.answered) waiting.push_back({a.fd, POLLIN, 0});
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (waiting.empty() || left <= 0) break;
    if (poll(waiting.data(), waiting.size(), static_cast<int>(left)) <= 0) break;
    for (Asked& a : asked) {
      auto ready = std::find_if(waiting.begin(), waiting.end(),
                                [&](const pollfd& p) { return p.fd == a.fd && p.revents != 0; });
      if (a.answered || ready == waiting.end()) continue;
      // Set before the reply is looked at, so a closed connection or a bad reply is not waited for
      // again.
      a.answered = true;
      std::optional<std::string> reply = ReceiveMessage(a.fd, 0);
      if (!reply || reply->empty() || (*reply)[0] != kWatchDescription) continue;
      std::vector<std::string> fields = SplitTabs(reply->substr(1));
      if (fields.size() != 6) continue;
      // The first of the six fields is dropped, so fields[0] in PrintNodes is the second one sent.
      nodes.push_back({a.node, {fields.begin() + 1, fields.end()}});
    }
  }
  for (const Asked& a : asked) close(a.fd);
  // Directory entries and answers come in no fixed order.
  std::sort(nodes.begin(), nodes.end(),
            [](const NodeLine& a, const NodeLine& b) { return a.node < b.node; });
  return true;
}

void PrintNodes(const std::vector<NodeLine>& nodes, FILE* out) {
  std::fprintf(out, "%-5s %-24s %-20s %-14s %5s %6s\n", "Node", "Caller", "Board", "Category",
               "Left", "Idle");
  for (const NodeLine& line : nodes)
    std::fprintf(out, "%-5d %-24.24s %-20.20s %-14.14s %5s %6s\n", line.node,
                 line.fields[0].c_str(), line.fields[1].c_str(),
                 line.fields[2].empty() ? "-" : line.fields[2].c_str(), line.fields[3].c_str(),
                 IdleText(line.fields[4]).c_str());
}

}  // namespace knowloft::watch
