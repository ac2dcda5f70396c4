// The outbox is written in the transaction of the record it carries, and only on a joined till.

#include "core/store/outbox.h"

#include "core/backoffice/goods/purchase_bills.h"
#include "core/sale/shift.h"
#include "core/sale/till_duties.h"
#include "core/serversync/pg.h"
#include "core/serversync/sender.h"
#include "server_fixture.h"

namespace {

using server_testing::CommitBill;

class OutboxTest : public sale_testing::SaleFixture {
 protected:
  void SetUp() override {
    SaleFixture::SetUp();
    AddGoods({"A", "苹果", 2.50, 2.50});
    AddGoods({"B", "香蕉", 1.25, 1.25});
  }
  void Join() {
    store::Database db = Open();
    store::WriteServerLink(db, "host=/nowhere password=secret", "一号店", "收银一");
  }
};

TEST_F(OutboxTest, QueuesEveryCommittedRecordWithItsRowsOnlyOnAJoinedTill) {
  CommitBill(1);
  EXPECT_EQ(Count("select count(*) from outbox"), 0);

  Join();
  CommitBill(2);
  {
    store::Database db = Open();
    sale::RecordPettyCash(db, 50, "0");
  }
  sale::CloseOpenShift("0");
  Open().Exec("insert into import (barcode,quantity,importprice,importvalue) values ('A',3,2,6)");
  backoffice::VerifyBill(backoffice::BillKind::kPurchase);
  EXPECT_EQ(RowsOf("select kind,localno from outbox order by seq"),
            "bill|2|\npettycash|3|\nshift|1|\npurchase|" +
                *Open().QueryText("select confirmdate from importbak") + "|\n");
  const std::string bill = *Open().QueryText("select payload from outbox where kind = 'bill'");
  EXPECT_NE(bill.find("\"transactiontype\":\"销售总计\""), std::string::npos) << bill;
  EXPECT_EQ(std::count(bill.begin(), bill.end(), '{'), 3) << bill;  // two lines and the total

  // A sale whose commit fails queues nothing.
  Open().Exec(
      "create trigger refuse before insert on transactiondetails "
      "begin select raise(abort, 'disk full'); end");
  CommitBill(3);
  EXPECT_EQ(Count("select count(*) from outbox where kind = 'bill'"), 1);
}

TEST_F(OutboxTest, StatusAndPasswordAsTheScreensShowThem) {
  {
    store::Database db = Open();
    EXPECT_EQ(serversync::StatusText(serversync::ReadSyncStatus(db)), "");
  }
  Join();
  for (int n = 0; n < 12; ++n) CommitBill(n);
  store::Database db = Open();
  serversync::SyncStatus status = serversync::ReadSyncStatus(db);
  EXPECT_EQ(serversync::StatusText(status), "总部: 待传 12 笔");
  EXPECT_EQ(status.address, "host=/nowhere password=******");
  EXPECT_THROW(serversync::SendPending(db), serversync::PgError);
  EXPECT_EQ(serversync::StatusText(serversync::ReadSyncStatus(db)), "总部: 未连接");

  EXPECT_EQ(serversync::MaskPassword("host=a password = 'it\\'s x' user=b"),
            "host=a password = ****** user=b");
  EXPECT_EQ(serversync::MaskPassword("postgresql://till:s3cret@shop/db?password=two"),
            "postgresql://till:******@shop/db?password=******");
  EXPECT_EQ(serversync::MaskPassword("host=a user=b"), "host=a user=b");
}

TEST(BackoffTest, WaitsLongerWhileTheServerDoesNotAnswerAndNotAtAllAfter) {
  serversync::Backoff backoff;
  const auto start = serversync::Backoff::Clock::now();
  EXPECT_TRUE(backoff.IsDue(start));
  backoff.Failed(start);
  EXPECT_FALSE(backoff.IsDue(start + std::chrono::seconds(1)));
  EXPECT_TRUE(backoff.IsDue(start + std::chrono::seconds(2)));
  for (int i = 0; i < 20; ++i) backoff.Failed(start);
  EXPECT_EQ(backoff.delay(), std::chrono::seconds(300));
  backoff.Succeeded(start);
  EXPECT_TRUE(backoff.IsDue(start));
}

}  // namespace
