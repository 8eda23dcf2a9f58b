/*
 * Runs a keyword-variation research in two stages. SuchenClick sends one request to the chosen
 * service on the UI thread and fills the list from the answer. StartRating then hands that list to
 * a TGetKeywAttract worker, which rates the entries in the background. The shared OperationRunning
 * and CancelRequested flags block a second run and carry Cancel, while state_ moves from
 * Researching to Rating to Idle, with RatingFinished, the worker's final hand-over, restoring
 * Idle. The destructor and WaitUntilIdle wait for the worker, whose callbacks capture this object.
 */
#include "keywords/KeywVariations.h"

#include "app/ApplyProxy.h"
#include "base/Frontend.h"
#include "app/GlobalSettings.h"
#include "base/ProgramFlags.h"
#include "app/ProgressWindow.h"
#include "keywords/ResearchAnswer.h"
#include "log/ActivityLog.h"
#include "platform/HttpClient.h"
#include "platform/ThreadPriority.h"
#include "platform/Translation.h"

namespace pelmora {

KeywVariations::KeywVariations(KeywVariationsEnvironment env) : env_(env) {}

KeywVariations::~KeywVariations() {
  RequireUiThread(env_.ui, "KeywVariations::~KeywVariations");
  // Only a worker still running is stopped, and dropping the cancel hook first keeps a later
  // Cancel from reaching a worker that is being shut down.
  if (worker_ && !worker_->Finished()) {
    workerCancelHook_.reset();
    worker_->Shutdown();
    worker_->Wait();
    // The worker ends without its hand-over at shutdown; the flags are ours to clear.
    env_.flags.CancelRequested = false;
    env_.flags.OperationRunning = false;
  }
  worker_.reset();
}

bool KeywVariations::SuchenClick() {
  RequireUiThread(env_.ui, "KeywVariations::SuchenClick");
  // An empty keyword, or any operation already running, refuses the search.
  if (keyword.empty() || env_.flags.OperationRunning) return false;
  // An earlier worker has ended (OperationRunning was clear); collect it.
  if (worker_) worker_->Wait();
  worker_.reset();

  env_.flags.CancelRequested = false;
  env_.flags.OperationRunning = true;
  LowerThreadPriority();
  state_ = ResearchState::Researching;
  cancelEnabled_ = true;
  list_.Clear();
  list_.SetGreyed(true);
  // The service is stored now, so the rating uses the factor of the service that produced the list
  // even if service changes later.
  ratedService_ = service;

  ProgressWindow& progress = env_.progress;
  try {
    const ResearchService& chosen = ResearchServiceAt(service);
    const ResearchTerms terms{keyword, countryCode, languageCode};
    const ResearchEndpoints endpoints = ResearchEndpointsFrom(env_.settings);
    const std::string address = ResearchRequestUrl(chosen, endpoints.serviceUrls[service], terms);

    env_.log.LogLine(Tr("Rufe Daten aus dem Internet ab..."));
    progress.SetText("");
    progress.ShowBar(false);
    progress.Show();

    int status = -1;
    const std::string answer = Request(chosen, terms, address, status);
    if (status == 200) {
      env_.log.LogLine(Tr("Daten abgerufen, diese werden jetzt in die Liste eingef\xFCgt."));
      FillList(chosen, answer, address);
      progress.Hide();
      list_.SetGreyed(false);
      // An answer that yields no rows still leaves the keyword itself as the one row to rate.
      if (list_.Count() == 0) list_.Add(KeywordOwnRow(keyword));
    } else {
      MessageRequest error;
      error.kind = MessageKind::Error;
      error.text = Tr(kResearchRequestError);
      env_.ui.ShowMessage(error);
      progress.Hide();
      list_.SetGreyed(false);
    }
  } catch (...) {
    progress.Hide();
    list_.SetGreyed(false);
    NormalThreadPriority();
    state_ = ResearchState::Idle;
    env_.flags.CancelRequested = false;
    env_.flags.OperationRunning = false;
    throw;
  }
  NormalThreadPriority();
  StartRating();
  return true;
}

std::string KeywVariations::Request(const ResearchService& service, const ResearchTerms& terms,
                                    const std::string& address, int& status) {
  HttpClient& client = env_.http;
  // While the request runs, Cancel aborts the HTTP client, and the hook goes away when Request
  // returns.
  ScopedCancelHook abortOnCancel(env_.flags, [&client] { client.Abort(); });
  // The idle callback processes UI events during the blocking call, which is how a Cancel click
  // can arrive meanwhile.
  client.SetIdleCallback([this] { env_.ui.ProcessPendingEvents(); });
  std::string answer;
  const std::vector<HttpFormField> fields = ResearchFormFields(service, terms);
  // A Cancel pressed before the request began would find nothing to abort.
  if (!env_.flags.CancelRequested) answer = fields.empty() ? client.Get(address) : client.Post(address, fields);
  // A cancelled request reports -1 whatever the server sent, so SuchenClick takes its error
  // branch.
  status = env_.flags.CancelRequested ? -1 : client.StatusCode();
  client.SetIdleCallback(nullptr);
  return answer;
}

void KeywVariations::FillList(const ResearchService& service, const std::string& answer, const std::string& address) {
  // A service with an empty answer pattern is parsed as a suggestion list capped at resultLimit,
  // and a negative limit counts as 0.
  if (service.answerPattern[0] == '\0') {
    list_.Assign(ParseSuggestionAnswer(answer, static_cast<std::size_t>(std::max(resultLimit, 0))));
    return;
  }
  list_.Assign(ParsePatternAnswer(service, answer));
  // Only an empty result from a pattern service is checked for a captcha page, and on Yes the
  // request address is opened so the user can answer it.
  if (list_.Count() == 0 && AnswerAsksForCaptcha(answer)) {
    MessageRequest question;
    question.kind = MessageKind::Confirmation;
    question.text = Tr(kCaptchaQuestion);
    question.buttons = MessageButtons::YesNo;
    if (env_.ui.ShowMessage(question).button == ButtonResult::Yes) env_.ui.OpenUrl(address);
  }
}

void KeywVariations::StartRating() {
  state_ = ResearchState::Rating;
  const ResearchEndpoints endpoints = ResearchEndpointsFrom(env_.settings);
  RatingSettings settings{endpoints.searchUrl, endpoints.searchPhrase, ApplyHttpProxy(env_.settings),
                          ResearchServiceAt(ratedService_).factor};
  worker_ = std::make_unique<TGetKeywAttract>(
      env_.ui, env_.flags, list_, std::move(settings), [this] { return removeBadRatings; },
      [this] { RatingFinished(); });
  TGetKeywAttract* worker = worker_.get();
  // A Cancel during the rating asks the worker to stop through this hook, and RatingFinished drops
  // the hook.
  workerCancelHook_ = std::make_unique<ScopedCancelHook>(env_.flags, [worker] { worker->RequestStop(); });
  worker_->Start();
}

void KeywVariations::RatingFinished() {
  workerCancelHook_.reset();
  cancelEnabled_ = true;
  state_ = ResearchState::Idle;
}

void KeywVariations::CancelClick() {
  if (!cancelEnabled_ || state_ == ResearchState::Idle) return;
  // Disabling the button after the first press means repeated clicks send a single Cancel, and
  // RatingFinished enables it again.
  cancelEnabled_ = false;
  env_.flags.Cancel();
}

void KeywVariations::WaitUntilIdle() {
  RequireUiThread(env_.ui, "KeywVariations::WaitUntilIdle");
  // The request runs inside SuchenClick; past it only the rating can be
  // going, and its worker's last hand-over makes the state idle.
  if (worker_) worker_->Wait();
}

}  // namespace pelmora
