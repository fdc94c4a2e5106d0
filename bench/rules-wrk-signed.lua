-- wrk script for signed POSTs to the rule server: the body and its "sign" header value come as
-- script arguments (wrk ... -- BODY SIGN), so the signing key never reaches this file.
function init(args)
  wrk.method = "POST"
  wrk.body = args[1]
  wrk.headers["sign"] = args[2]
  wrk.headers["Content-Type"] = "application/json;charset=utf-8"
  wrk.headers["X-Forwarded-For"] = "127.0.0.1"
end
