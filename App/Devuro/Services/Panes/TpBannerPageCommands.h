#pragma once

#include <string>

class TpIBannerClient;

// The commands through which the shipped news and tutorial pages drive the
// pane: addresses in either custom scheme, "inkmoor://<name>?<key>=<value>…"
// or "pelta-native://…", each mapped to one client operation.  The pages'
// folder documents the same table (Banner/html/COMMANDS.md).
//
//   show?page=<tutorials|news>[&video=<name>]  navigateHome (other pages: nothing)
//   back                                       the current page's home again
//   close                                      stopBannerModalWithCancel
//   open?url=<http or https address>           openExternalUrl
//   track?event=<page event id>                a click event of the page event
//   resetnews                                  resetNews
//   checkupdate                                checkAppUpdate
//
// An address of another form, or an unknown name, does nothing.
namespace TpBannerPageCommands {

// Whether the address is in one of the custom schemes.
bool isCommand(const std::string& url);
// Runs the command the address names; whether it named one.
bool run(const std::string& url, TpIBannerClient& client);

} // namespace TpBannerPageCommands
