#include <services/all.hpp>
#include <sources/debian_bts/service.hpp>
#include <sources/github/service.hpp>
#include <sources/gitlab/service.hpp>
#include <sources/launchpad/service.hpp>
#include <sources/udd/service.hpp>

namespace plovrin::services {

const sources::ServiceList& all() {
  static const sources::ServiceList list{
      &sources::launchpad::service(),
      &sources::github::service(),
      &sources::gitlab::service(),
      &sources::debian_bts::service(),
      &sources::udd::service(),
  };
  return list;
}

} // namespace plovrin::services
