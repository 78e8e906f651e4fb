#pragma once
// The blocking work behind the page's sign-in commands. Each job builds its own context
// for `dir`, writes exactly one "[kavro-signin] ..." line at its end, after the device lock
// is released, and never logs the token or ticket it was given or anything the server said.
#include <filesystem>
#include <string>

#include "kavro/base/expected.hpp"

namespace kavro::signin {

// A job's result: a boolean, or the error word the page is answered with.
using JobResult = kavro::expected<bool, std::string>;

// Asks the panel for a ticket with the page's access token, exchanges it for a session
// and stores it as the shared record. True, or "bad-token", "busy", "refused",
// "unavailable", "bad-reply" or "no-vault".
JobResult mint_job(std::filesystem::path dir, std::string access_token);

// Exchanges the page's one-time ticket for a session and stores it as the shared record.
// True, or "bad-ticket" and the mint job's other words.
JobResult adopt_job(std::filesystem::path dir, std::string ticket);

// The shared sign-out: true when a record was removed, false when there was none, or
// "busy" or "no-vault".
JobResult forget_job(std::filesystem::path dir);

}  // namespace kavro::signin
